#pragma once
// TBoardImage: the photograph of the card, carrying the highlights as its children. A
// windowed panel that never paints a panel face: it paints its picture, sizes itself to
// it, centres itself in its parent at every paint, and can be dragged when not centred.

#include <memory>

#include "toolkit/ExtCtrls.h"
#include "toolkit/Graphics.h"

class TMainMenu;

// Sent synchronously by the help dialog's Start button; both parameters 0.
constexpr uint32_t WM_SHOWFIRSTPOPUP = WM_USER + 162;

class TBoardImage : public TPanel {
public:
    explicit TBoardImage(TComponent* AOwner);
    ~TBoardImage() override;
    String ClassName() const override { return "TBoardImage"; }

    // The highlight that WM_SHOWFIRSTPOPUP demonstrates (not owned; cleared when it dies).
    TControl* First() const { return FFirst.Get(); }
    void SetFirst(TControl* Value);
    // The menu in which the highlights on this board image make their entries (not owned;
    // cleared when it dies).
    TMainMenu* Menu() const { return FMenu.Get(); }
    void SetMenu(TMainMenu* Value);
    bool CenterOnForm() const { return FCenterOnForm; }
    void SetCenterOnForm(bool Value) { FCenterOnForm = Value; }
    bool Scale() const { return FScale; }
    void SetScale(bool Value);
    bool Center() const { return FCenter; }
    void SetCenter(bool Value);
    bool Stretch() const { return FStretch; }
    void SetStretch(bool Value);
    bool Transparent() const { return FTransparent; }
    void SetTransparent(bool Value);
    TPicture* Picture() const { return FPicture.get(); }
    // Copies Value's contents; the change notification then updates the control.
    void SetPicture(const TPicture* Value) { FPicture->Assign(Value); }
    double Ratio() const { return FRatio; }

    // The drawing surface of the picture's bitmap; an empty picture first gets a 32-bit
    // bitmap of the control's size. Raises EInvalidOperation for any other graphic.
    TCanvas& Canvas();

    // Where the stored layout put the control, taken at the first paint before centring.
    int DesignedL = 0;
    int DesignedT = 0;

    bool CanAutoSize(int& NewWidth, int& NewHeight) override;
    void Paint(TCanvas& Canvas) override;
    // An image, named by its hint.
    TAccessibleInfo DescribeAccessible() override;
    void WndProc(TMessage& Message) override;
    bool ReadProperty(TReader& Reader, const TLayoutProperty& Prop) override;

    // The rectangle the picture is drawn in, in the control's coordinates.
    TRect PictureRect() const;

protected:
    void ParentResized() override;

private:
    // Records the stored place the first time, then stands the board in the middle of its
    // parent when it centres on the form.
    void PlaceOnForm();
    // Whether centred in its parent it would stand whole in the parent's client area.
    bool FitsCentred() const;
    void PictureUpdated();
    bool UpdatePalette();
    void WMLButtonDown(TMessage& Message);
    void WMLButtonUp(TMessage& Message);
    void WMShowFirstPopup(TMessage& Message);
    void CMShowingChanged(TMessage& Message);

    std::unique_ptr<TPicture> FPicture;
    bool FStretch = false;
    bool FCenter = false;
    bool FTransparent = false;
    bool FDrawing = false;
    double FRatio = 1.0;
    bool FScale = true;
    TComponentRef<TMainMenu> FMenu;
    bool FCenterOnForm = true;
    bool FInitialized = false;
    bool FMouseUpOccurred = false;
    TComponentRef<TControl> FFirst;
};
