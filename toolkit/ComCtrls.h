#pragma once
// Common controls: TStatusBar (a status line of panels, drawn by the control itself) and
// TRichView (a read-only view of a Rich Text Format document).

#include <vector>

#include "toolkit/Controls.h"
#include "toolkit/StdCtrls.h"

enum TStatusPanelBevel { pbNone, pbLowered, pbRaised };

struct TStatusPanel {
    String Text;
    int Width = 50;  // the last panel takes what is left
    TStatusPanelBevel Bevel = pbLowered;
};

class TStatusBar : public TWinControl {
public:
    explicit TStatusBar(TComponent* AOwner);
    String ClassName() const override { return "TStatusBar"; }

    int PanelCount() const { return int(FPanels.size()); }
    // Read only: a panel's text changes through SetPanelText, which repaints.
    const TStatusPanel& Panels(int Index) const { return FPanels.at(Index); }
    // Adds a panel at the end; returns its index.
    int AddPanel(const TStatusPanel& Panel);
    void SetPanelText(int Index, const String& Text);

    void Paint(TCanvas& Canvas) override;
    TAccessibleInfo DescribeAccessible() override;

private:
    std::vector<TStatusPanel> FPanels;
};

// A read-only view of a Rich Text Format document, with a background colour, lines wrapped
// at its width and a vertical scroll bar when the text needs one.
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
    TScrollStyle FScrollBars = ssNone;
    bool FWordWrap = true;
};
