#pragma once
// TPanel: a windowed container with an optional bevel and caption.

#include "toolkit/Controls.h"

enum TBevelCut { bvNone, bvLowered, bvRaised };
// A panel's border: none, or a one-pixel line in the window-frame colour (stored as bsNone, bsSingle).
enum TPanelBorderStyle { pbsNone, pbsSingle };

class TPanel : public TCustomControl {
public:
    explicit TPanel(TComponent* AOwner);
    String ClassName() const override { return "TPanel"; }

    TBevelCut BevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TBevelCut Value);
    TBevelCut BevelInner() const { return FBevelInner; }
    void SetBevelInner(TBevelCut Value);
    // Take the parent's colour instead of our own.
    bool ParentColor() const { return FParentColor; }
    void SetParentColor(bool Value);
    // From the outside in: the border line, the outer bevel (BevelWidth pixels), a frame of
    // BorderWidth pixels in the panel's colour, the inner bevel. Aligned children share
    // what lies inside. Widths outside 1 (0 for the border) to MaxExtent are refused.
    int BevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(int Value);
    int BorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(int Value);
    TPanelBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TPanelBorderStyle Value);
    // Kept for stored layouts; a panel here always repaints all of itself when resized.
    bool FullRepaint() const { return FFullRepaint; }
    void SetFullRepaint(bool Value) { FFullRepaint = Value; }

    void Paint(TCanvas& Canvas) override;
    TAccessibleInfo DescribeAccessible() override;
    bool ReadProperty(TReader& Reader, const TLayoutProperty& Prop) override;

protected:
    void PaintBackground(TCanvas& Canvas) override;
    TRect AlignArea() const override;
    TColor FaceColor() const;
    // The client rectangle less the border, the bevels and the frame.
    TRect InnerRect() const;

    TBevelCut FBevelOuter = bvRaised;
    TBevelCut FBevelInner = bvNone;
    bool FParentColor = false;
    int FBevelWidth = 1;
    int FBorderWidth = 0;
    TPanelBorderStyle FBorderStyle = pbsNone;
    bool FFullRepaint = true;
};

// Makes the unit's controls known to stored layouts by their class names.
void RegisterExtCtrls();
