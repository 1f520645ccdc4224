#pragma once
// TTwoJumper: a two-pin jumper of the card seen from above: a base with two pins and,
// when closed, a cap over the whole part, turned to face up, down, left or right. A click
// opens or closes it; on a radio panel with RadioEnabled the jumpers form a radio group.

#include <memory>

#include "toolkit/Controls.h"
#include "toolkit/Graphics.h"

enum TOrientationType { otUp, otDown, otLeft, otRight };
enum TJumperBorderStyle { jbsNone, jbsSingle };

class TTwoJumper : public TGraphicControl {
public:
    explicit TTwoJumper(TComponent* AOwner);
    String ClassName() const override { return "TTwoJumper"; }

    // Each setter repaints only when the value changes.
    bool Closed() const { return FClosed; }
    void SetClosed(bool Value);
    TColor BaseColor() const { return FBaseColor; }
    void SetBaseColor(TColor Value);
    TColor PinColor() const { return FPinColor; }
    void SetPinColor(TColor Value);
    TColor JumperColor() const { return FJumperColor; }
    void SetJumperColor(TColor Value);
    TOrientationType Orientation() const { return FOrientation; }
    // Crossing between the horizontal pair (up, down) and the vertical pair (left, right)
    // makes a swap of width and height pending for the next paint of a painted jumper;
    // crossing back before that paint cancels it.
    void SetOrientation(TOrientationType Value);
    TJumperBorderStyle BorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TJumperBorderStyle Value);

    bool FlipPending() const { return FFlipIt; }

    void Click() override;
    void Paint(TCanvas& Canvas) override;
    // A toggle button, checked while closed, named by its hint or else by the label
    // nearest to it on its parent; its toggle action is the click.
    TAccessibleInfo DescribeAccessible() override;
    bool ReadProperty(TReader& Reader, const TLayoutProperty& Prop) override;

private:
    void DrawMaster(int MW, int MH, double PixelRatio);
    void Turn(int MW, int MH);

    TOrientationType FOrientation = otUp;
    bool FClosed = false;
    std::unique_ptr<TBitmap> FRotateBuf;
    std::unique_ptr<TBitmap> FMasterBuf;
    bool FFlipIt = false;
    bool FInitialized = false;
    TColor FBaseColor = RGB(128, 128, 128);
    TColor FJumperColor = RGB(128, 0, 0);
    TColor FPinColor = RGB(255, 255, 0);
    TJumperBorderStyle FBorderStyle = jbsSingle;
};
