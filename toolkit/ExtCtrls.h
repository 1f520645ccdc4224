#pragma once
// TPanel: a windowed container with an optional bevel and caption.

#include "toolkit/Controls.h"

enum TBevelCut { bvNone, bvLowered, bvRaised };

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

    void Paint(TCanvas& Canvas) override;
    TAccessibleInfo DescribeAccessible() override;
    bool ReadProperty(TReader& Reader, const TLayoutProperty& Prop) override;

protected:
    void PaintBackground(TCanvas& Canvas) override;
    TColor FaceColor() const;

    TBevelCut FBevelOuter = bvRaised;
    TBevelCut FBevelInner = bvNone;
    bool FParentColor = false;
};
