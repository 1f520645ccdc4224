#pragma once
// TStatusBar: a status line of panels, drawn by the control itself.

#include <vector>

#include "toolkit/Controls.h"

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
