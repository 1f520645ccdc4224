#pragma once
// The look that the text box and the rich-text view share: which scroll bars they may
// show, whether lines wrap at the width, the colour behind the text. Qt offers these on
// two unrelated editor classes; the toolkit's own sources only.

#include <QAbstractScrollArea>

#include "toolkit/StdCtrls.h"

// The scroll bars that Style allows take Allowed (always shown, or shown as needed); the
// others never show.
void ApplyScrollStyle(QAbstractScrollArea* Area, TScrollStyle Style, Qt::ScrollBarPolicy Allowed);

// The background behind the text.
void ApplyTextBackground(QWidget* Editor, TColor Color);

// Lines break at the editor's width, or only where the text breaks them. Both Qt editor
// classes name their modes alike.
template <class TEditor>
void ApplyWordWrap(TEditor* Editor, bool Wrap) {
    Editor->setLineWrapMode(Wrap ? TEditor::WidgetWidth : TEditor::NoWrap);
}
