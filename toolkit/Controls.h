#pragma once
// Controls: TControl (bounds, anchors, visibility, messages), TWinControl (a native
// window holding child controls), TGraphicControl (windowless, painted by its parent)
// and TCustomControl (a window with its own Paint).

#include <memory>
#include <vector>

#include "toolkit/Classes.h"
#include "toolkit/Graphics.h"

class QPainter;
class QWidget;
struct TPaintTarget;
class TWinControl;
class TControlWidget;
class TForm;

class TControl : public TComponent {
public:
    explicit TControl(TComponent* AOwner);
    ~TControl() override;
    String ClassName() const override { return "TControl"; }

    TWinControl* Parent() const { return FParent; }
    // Moves the control to another parent (or none); a windowed control's window moves too.
    virtual void SetParent(TWinControl* AParent);

    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
    TRect ClientRect() const { return Rect(0, 0, ClientWidth(), ClientHeight()); }
    virtual int ClientWidth() const { return FWidth; }
    virtual int ClientHeight() const { return FHeight; }
    void SetLeft(int Value) { SetBounds(Value, FTop, FWidth, FHeight); }
    void SetTop(int Value) { SetBounds(FLeft, Value, FWidth, FHeight); }
    void SetWidth(int Value) { SetBounds(FLeft, FTop, Value, FHeight); }
    void SetHeight(int Value) { SetBounds(FLeft, FTop, FWidth, Value); }
    // Does nothing when nothing changes; otherwise moves, repaints what it uncovers and
    // records the placement that anchors keep from now on.
    virtual void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);

    TAnchors Anchors() const { return FAnchors; }
    void SetAnchors(TAnchors Value);
    TAlign Align() const { return FAlign; }
    void SetAlign(TAlign Value);
    bool Visible() const { return FVisible; }
    virtual void SetVisible(bool Value);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    bool Enabled() const { return FEnabled; }
    virtual void SetEnabled(bool Value);
    TCursor Cursor() const { return FCursor; }
    virtual void SetCursor(TCursor Value);
    TColor Color() const { return FColor; }
    virtual void SetColor(TColor Value);
    const TFont& Font() const { return FFont; }
    virtual void SetFont(const TFont& Value);
    // While AutoSize is on, every new size goes through CanAutoSize, which may propose
    // another; switching it on (outside loading) asks at once.
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    virtual bool CanAutoSize(int& NewWidth, int& NewHeight) { (void)NewWidth; (void)NewHeight; return false; }
    void AdjustSize();
    void Loaded() override;
    const String& Caption() const { return FCaption; }
    virtual void SetCaption(const String& Value);
    // Visible here and on every parent up to a shown form.
    virtual bool Showing() const;

    // Requests a repaint of the control's area on its next paint cycle.
    virtual void Invalidate();
    // Repaints at once.
    virtual void Repaint();
    // Raises the control to the top of its parent's children (painted last).
    void BringToFront();
    void SendToBack();

    // Sends a message synchronously to WndProc and returns its result.
    intptr_t Perform(uint32_t Msg, intptr_t WParam, intptr_t LParam);
    // The one entry for a control's messages; handle your numbers, pass the rest on.
    virtual void WndProc(TMessage& Message);

    // Screen and client coordinate conversion.
    TPoint ClientToScreen(TPoint P) const;
    TPoint ScreenToClient(TPoint P) const;
    // The form that contains this control, or none.
    TForm* ParentForm() const;

    // Paints on Canvas in the control's own coordinates.
    virtual void Paint(TCanvas& Canvas) { (void)Canvas; }
    // The drawing surface during a paint of this control; unbound otherwise.
    TCanvas& Canvas() { return FCanvas; }

    virtual void Click();
    TNotifyEvent OnClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    TNotifyEvent OnResize;

    bool ReadProperty(TReader& Reader, const TLayoutProperty& Prop) override;

    // Toolkit use: where a parent last placed this control for its anchors.
    struct TAnchorRef {
        TRect Bounds;
        int ParentWidth = -1;
        int ParentHeight = -1;
    };
    TAnchorRef& AnchorRef() { return FAnchorRef; }
    void SetBoundsFromParent(int ALeft, int ATop, int AWidth, int AHeight);

protected:
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    virtual void Resize();
    // Called when the geometry really changed.
    virtual void BoundsChanged(const TRect& Old);
    void RecordAnchorRef();
    void ApplyBounds(int ALeft, int ATop, int AWidth, int AHeight);

    TWinControl* FParent = nullptr;
    int FLeft = 0, FTop = 0, FWidth = 0, FHeight = 0;
    TAnchors FAnchors = akLeft | akTop;
    TAlign FAlign = alNone;
    bool FVisible = true;
    bool FEnabled = true;
    bool FAutoSize = false;
    TCursor FCursor = crDefault;
    TColor FColor = clBtnFace;
    TFont FFont;
    String FCaption;
    TCanvas FCanvas;
    TAnchorRef FAnchorRef;
    bool FPressed = false;

    friend class TWinControl;
    friend class TControlWidget;
};

class TWinControl : public TControl {
public:
    explicit TWinControl(TComponent* AOwner);
    ~TWinControl() override;
    String ClassName() const override { return "TWinControl"; }

    int ControlCount() const { return int(FControls.size()); }
    // Children in z-order, bottom first.
    TControl* Controls(int Index) const { return FControls.at(Index); }
    int IndexOfControl(const TControl* Control) const;
    void InsertControl(TControl* Control);
    void RemoveControl(TControl* Control);

    void SetParent(TWinControl* AParent) override;
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
    void SetVisible(bool Value) override;
    void SetEnabled(bool Value) override;
    void SetCursor(TCursor Value) override;
    void SetColor(TColor Value) override;
    void SetFont(const TFont& Value) override;
    void Invalidate() override;
    void Repaint() override;

    // The native window exists for the control's whole life.
    bool HandleAllocated() const { return FWidget != nullptr; }
    bool Focused() const;
    virtual bool CanFocus() const;
    virtual void SetFocus();
    int TabOrder() const { return FTabOrder; }
    void SetTabOrder(int Value);
    bool TabStop() const { return FTabStop; }
    void SetTabStop(bool Value) { FTabStop = Value; }
    // Declared by a control that covers its whole area, so its parent's background need not
    // be drawn first.
    bool Opaque() const { return FOpaque; }
    void SetOpaque(bool Value) { FOpaque = Value; }

    void ReadChild(TReader& Reader, TComponent* Child) override;
    bool ReadProperty(TReader& Reader, const TLayoutProperty& Prop) override;

    // Toolkit use.
    QWidget* Widget() const { return FWidget; }
    // The widget that child windows live in (a form's client area).
    virtual QWidget* ClientWidget() const { return FWidget; }
    // Paints the control and its windowless children within Clip with the painter of the
    // paint in progress, which must have no transformation of its own. A child that reads
    // back what lies beneath it gets that rendered for its own area while it paints.
    void PaintWindow(QPainter& Painter, const TRect& Clip);
    // Toolkit use: paints this control and its windowless children below Stop (all of them
    // when none) within Clip, through a painter of a paint in progress.
    void PaintLayers(const TPaintTarget& Target, const TRect& Clip, const TControl* Stop);
    // Lays out aligned children and moves anchored ones after a size change.
    void AlignControls();
    void ClientResized();

protected:
    // Paints the background; a control with its own face overrides Paint.
    virtual void PaintBackground(TCanvas& Canvas);
    void BoundsChanged(const TRect& Old) override;
    void AttachWidget(QWidget* Widget);
    void ReleaseWidget();

    std::vector<TControl*> FControls;
    QWidget* FWidget = nullptr;
    int FTabOrder = -1;
    bool FTabStop = false;
    bool FOpaque = false;
    bool FAligning = false;

    friend class TControlWidget;
    friend class TControl;
};

class TGraphicControl : public TControl {
public:
    explicit TGraphicControl(TComponent* AOwner) : TControl(AOwner) {}
    String ClassName() const override { return "TGraphicControl"; }
};

class TCustomControl : public TWinControl {
public:
    explicit TCustomControl(TComponent* AOwner) : TWinControl(AOwner) {}
    String ClassName() const override { return "TCustomControl"; }
};
