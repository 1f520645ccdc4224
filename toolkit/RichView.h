#pragma once
// TRichView: a read-only view of a Rich Text Format document, with a background colour,
// lines wrapped at its width and a vertical scroll bar when the text needs one.

#include "toolkit/StdCtrls.h"

class QTextBrowser;

class TRichView : public TWinControl {
public:
    explicit TRichView(TComponent* AOwner);
    ~TRichView() override;
    String ClassName() const override { return "TRichView"; }

    // Replaces the content with the document that Text holds. Malformed input is never an
    // error: what can be read is shown.
    void LoadRtf(const String& Text);
    // The text shown, paragraphs joined with "\n".
    String PlainText() const;

    // The allowed scroll bars; each appears only while the content does not fit.
    TScrollStyle ScrollBars() const { return FScrollBars; }
    void SetScrollBars(TScrollStyle Value);
    bool WordWrap() const { return FWordWrap; }
    void SetWordWrap(bool Value);
    // The background behind the text.
    void SetColor(TColor Value) override;

private:
    QTextBrowser* FView;
    TScrollStyle FScrollBars = ssNone;
    bool FWordWrap = true;
};
