/*
 * Shows Rich Text Format in a read-only QTextBrowser. LoadRtf has ReadRtf parse the text into
 * paragraphs and runs, then rebuilds these in the browser's QTextDocument, one block for each
 * paragraph and one character format for each run. The setters return early on an unchanged value;
 * otherwise they store it and apply it to the browser.
 */
#include "toolkit/ComCtrls.h"

#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <cmath>

#include "toolkit/private/NativeWindow.h"
#include "toolkit/private/QtSupport.h"
#include "toolkit/private/RtfReader.h"
#include "toolkit/private/TextBoxLook.h"

namespace {

TNativeWindow* CreateBrowser(TControl* Control) {
    auto* View = new QTextBrowser();
    // Without this a click on a link would make the browser replace the document with the link's
    // target.
    View->setOpenLinks(false);
    View->setReadOnly(true);
    View->setUndoRedoEnabled(false);
    return NativeControlWindow(Control, View);
}

QTextBrowser* ViewOf(const TRichView* Control) { return static_cast<QTextBrowser*>(NativeWidget(Control)); }

}  // namespace

TRichView::TRichView(TComponent* AOwner) : TWinControl(AOwner, [this] { return CreateBrowser(this); }) {
    ApplyScrollStyle(ViewOf(this), FScrollBars, Qt::ScrollBarAsNeeded);
    ApplyWordWrap(ViewOf(this), FWordWrap);
    FColor = clWindow;
    FTabStop = true;
    SetBounds(0, 0, 185, 89);
}

TRichView::~TRichView() = default;

namespace {

// FontSize counts half-points: 24 gives 24 * 96 / 144 = 16 pixels. The floor of 1 is there because
// Qt refuses a pixel size of zero.
QTextCharFormat CharFormat(const TRtfRun& Run, const QFont& Default) {
    QFont Font = Run.FontName.empty() ? Default : QFont(QString::fromStdString(Run.FontName));
    // Half-points at 96 dots per inch, as every font size of the toolkit is counted.
    Font.setPixelSize(std::max(1, int(std::lround(Run.FontSize * 96.0 / 144.0))));
    Font.setBold(Run.Bold);
    QTextCharFormat F;
    F.setFont(Font, QTextCharFormat::FontPropertiesAll);
    F.setForeground(ToQColor(Run.Color));
    return F;
}

Qt::Alignment ToQAlignment(TRtfAlignment A) {
    switch (A) {
        case raCenter: return Qt::AlignHCenter;
        case raRight: return Qt::AlignRight;
        case raJustify: return Qt::AlignJustify;
        default: return Qt::AlignLeft;
    }
}

}  // namespace

void TRichView::LoadRtf(const String& Text) {
    TRtfDocument Doc = ReadRtf(Text);
    QTextDocument* D = ViewOf(this)->document();
    D->clear();
    // Set before any run is converted, as CharFormat falls back on this font for runs that name
    // none.
    D->setDefaultFont(ToQFont(FFont));
    QTextCursor Cursor(D);
    QTextCharFormat Last = CharFormat(TRtfRun{}, D->defaultFont());
    for (size_t I = 0; I < Doc.Paragraphs.size(); ++I) {
        const TRtfParagraph& P = Doc.Paragraphs[I];
        QTextBlockFormat Block;
        Block.setAlignment(ToQAlignment(P.Alignment));
        // A cleared document still holds one block, so the first paragraph formats that one;
        // inserting another would leave a blank line on top.
        if (I == 0) Cursor.setBlockFormat(Block);
        else Cursor.insertBlock(Block);
        // An empty paragraph is one line high in the format that was current there.
        if (P.Runs.empty()) Cursor.setBlockCharFormat(Last);
        for (const TRtfRun& R : P.Runs) {
            Last = CharFormat(R, D->defaultFont());
            QString Piece = QString::fromStdString(R.Text);
            // insertText would start a new block at "\n"; a line separator breaks the line and
            // stays within the paragraph and its alignment.
            Piece.replace(QChar('\n'), QChar::LineSeparator);
            Cursor.insertText(Piece, Last);
        }
    }
    // Puts the view's own cursor at the top, so that a long document shows from its beginning.
    ViewOf(this)->moveCursor(QTextCursor::Start);
}

String TRichView::PlainText() const {
    QString T = ViewOf(this)->document()->toPlainText();
    T.replace(QChar::LineSeparator, QChar('\n'));
    return T.toStdString();
}

void TRichView::SetScrollBars(TScrollStyle Value) {
    if (FScrollBars == Value) return;
    FScrollBars = Value;
    ApplyScrollStyle(ViewOf(this), Value, Qt::ScrollBarAsNeeded);
}

void TRichView::SetWordWrap(bool Value) {
    if (FWordWrap == Value) return;
    FWordWrap = Value;
    ApplyWordWrap(ViewOf(this), Value);
}

void TRichView::SetColor(TColor Value) {
    if (FColor == Value) return;
    FColor = Value;
    ApplyTextBackground(ViewOf(this), Value);
}
