#pragma once
// Controls: TControl (bounds, anchors, visibility, messages), TWinControl (a native
// window holding child controls), TGraphicControl (windowless, painted by its parent)
// and TCustomControl (a window with its own Paint).

#include <memory>
#include <vector>

#include "toolkit/Accessible.h"
#include "toolkit/Classes.h"
#include "toolkit/Graphics.h"

struct TNativeWindow;
struct TPaintTarget;
class TWinControl;
class TControlWidget;
class TForm;
class TPopupMenu;

// Size limits in pixels; 0 means no limit.
struct TSizeConstraints {
    int MinWidth = 0;
    int MinHeight = 0;
    int MaxWidth = 0;
    int MaxHeight = 0;
    bool operator==(const TSizeConstraints&) const = default;
};

enum TBiDiMode { bdLeftToRight, bdRightToLeft, bdRightToLeftNoAlign, bdRightToLeftReadingOnly };

// Asked before a control takes a new size: a handler may change the size or refuse it.
using TCanResizeEvent = std::function<void(TObject* Sender, int& NewWidth, int& NewHeight, bool& Resize)>;
// Asked with the control's size limits (0: none) before a new size is brought within them.
using TConstrainedResizeEvent =
    std::function<void(TObject* Sender, int& MinWidth, int& MinHeight, int& MaxWidth, int& MaxHeight)>;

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
    // The control's own font: it no longer follows its parent's.
    void SetFont(const TFont& Value);
    // While AutoSize is on, every new size goes through CanAutoSize, which may propose
    // another; switching it on (outside loading) asks at once.
    bool AutoSize() const { return FAutoSize; }
    void SetAutoSize(bool Value);
    virtual bool CanAutoSize(int& NewWidth, int& NewHeight) {
        (void)NewWidth;
        (void)NewHeight;
        return false;
    }
    void AdjustSize();
    void Loaded() override;
    const String& Caption() const { return FCaption; }
    virtual void SetCaption(const String& Value);
    // Visible here and on every parent up to a shown form.
    virtual bool Showing() const;

    // Every new size is brought within these, after OnCanResize and OnConstrainedResize.
    // Setting them applies them at once; values outside 0 to MaxExtent are refused
    // (EInvalidOperation), as is a maximum below its minimum.
    const TSizeConstraints& Constraints() const { return FConstraints; }
    void SetConstraints(const TSizeConstraints& Value);

    // The tooltip shown while the pointer rests on the control, when ShowHint is on. A
    // control without a hint shows its parent's; of "short|long" the short part shows.
    // Assistive technology reads the hint as the control's name.
    const String& Hint() const { return FHint; }
    void SetHint(const String& Value) { FHint = Value; }
    // While ParentShowHint is on, ShowHint is the parent's; setting ShowHint turns it off.
    bool ShowHint() const;
    void SetShowHint(bool Value);
    bool ParentShowHint() const { return FParentShowHint; }
    void SetParentShowHint(bool Value) { FParentShowHint = Value; }
    // The text of the tooltip to show now for this control, or empty for none.
    String HintToShow() const;

    // The context menu that a right click (or the menu key) opens over the control; a
    // control without one offers its parent's. Not owned: cleared when the menu dies.
    TPopupMenu* PopupMenu() const { return FPopupMenu.Get(); }
    void SetPopupMenu(TPopupMenu* Value);
    // The popup menu that a right click on this control opens, its own or a parent's.
    TPopupMenu* ContextMenu() const;

    // Right-to-left reading and alignment. While ParentBiDiMode is on the mode is the
    // parent's; setting BiDiMode turns it off.
    TBiDiMode BiDiMode() const;
    void SetBiDiMode(TBiDiMode Value);
    bool ParentBiDiMode() const { return FParentBiDiMode; }
    void SetParentBiDiMode(bool Value);
    // Text aligned to the left is drawn at the right, and the other way round.
    bool UseRightToLeftAlignment() const { return BiDiMode() == bdRightToLeft; }

    // While ParentFont is on the control takes its parent's font, now and whenever the
    // parent's font changes; setting a font turns it off.
    bool ParentFont() const { return FParentFont; }
    void SetParentFont(bool Value);

    // Kept for stored layouts made for the classic desktop, with no effect here: controls
    // are drawn in the style of the desktop they run on, never with a flat or sunken 3D look.
    bool Ctl3D() const { return FCtl3D; }
    void SetCtl3D(bool Value) { FCtl3D = Value; }
    bool ParentCtl3D() const { return FParentCtl3D; }
    void SetParentCtl3D(bool Value) { FParentCtl3D = Value; }

    // Requests a repaint of the control's area on its next paint cycle.
    virtual void Invalidate();
    // Requests a repaint of R only (in the control's own coordinates), for a control that
    // knows which part of it changed.
    void InvalidateRect(const TRect& R);
    // Repaints at once.
    virtual void Repaint();
    // Raises the control to the top of its parent's children (painted last).
    void BringToFront();

    // Sends a message synchronously to WndProc and returns its result.
    intptr_t Perform(uint32_t Msg, intptr_t WParam, intptr_t LParam);
    // The one entry for a control's messages; handle your numbers, pass the rest on.
    virtual void WndProc(TMessage& Message);

    // Screen and client coordinate conversion.
    TPoint ClientToScreen(TPoint P) const;
    // The form that contains this control, or none.
    TForm* ParentForm() const;
    // The outermost windowed control around this one, or none without a parent.
    TWinControl* TopParent() const;

    // Paints on Canvas in the control's own coordinates.
    virtual void Paint(TCanvas& Canvas) { (void)Canvas; }
    // The drawing surface during a paint of this control; unbound otherwise.
    TCanvas& Canvas() { return FCanvas; }

    virtual void Click();
    // A second press of the left button soon after the first, on the same control.
    virtual void DblClick();

    // What the control is to assistive technology: role, name, description, the states
    // only it knows, and what can be done to it. Asked afresh at every question that
    // assistive technology asks, and never otherwise.
    virtual TAccessibleInfo DescribeAccessible();

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;
    TNotifyEvent OnMouseEnter;
    TNotifyEvent OnMouseLeave;
    TNotifyEvent OnResize;
    TCanResizeEvent OnCanResize;
    TConstrainedResizeEvent OnConstrainedResize;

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
    // Whether the control may take this size; a handler may change it. Runs OnCanResize.
    virtual bool CanResize(int& NewWidth, int& NewHeight);
    // Runs OnConstrainedResize, which may change the limits for this one resize.
    virtual void ConstrainedResize(int& MinWidth, int& MinHeight, int& MaxWidth, int& MaxHeight);
    // The parent's font, when ParentFont is on.
    void AdoptParentFont();
    // Takes a new font, whether the control's own or its parent's. A class that shows the
    // font in more than its painting (its size, its window) follows it here.
    virtual void ApplyFont(const TFont& Value);
    // The effective reading order changed (here, or on a parent followed).
    virtual void BiDiModeChanged() {}
    virtual void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    virtual void MouseMove(TShiftState Shift, int X, int Y);
    virtual void Resize();
    // Called when the geometry really changed.
    virtual void BoundsChanged(const TRect& Old);
    // The parent's client area changed size and the anchors have placed this control; a
    // control that places itself by its parent's size does so here, before the next paint.
    virtual void ParentResized() {}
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
    TSizeConstraints FConstraints;
    String FHint;
    bool FShowHint = false;
    bool FParentShowHint = true;
    TComponentRef<TPopupMenu> FPopupMenu;
    TBiDiMode FBiDiMode = bdLeftToRight;
    bool FParentBiDiMode = true;
    bool FParentFont = true;
    bool FCtl3D = true;
    bool FParentCtl3D = true;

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

    void SetVisible(bool Value) override;
    void SetEnabled(bool Value) override;
    void SetCursor(TCursor Value) override;
    void SetColor(TColor Value) override;
    void Invalidate() override;
    void Repaint() override;

    // The native window exists for the control's whole life.
    bool HandleAllocated() const { return FHandle != nullptr; }
    bool Focused() const;
    virtual void SetFocus();
    int TabOrder() const { return FTabOrder; }
    void SetTabOrder(int Value);
    // The visible, enabled tab stop inside this control that Tab reaches first, looking into
    // containers that are no tab stop; none when there is none.
    TWinControl* FirstTabStop() const;
    // A tab stop takes the keyboard when Tab or Shift+Tab reaches it.
    bool TabStop() const { return FTabStop; }
    // A control that paints itself takes the keyboard by Tab only as a tab stop; native
    // controls keep their own rule.
    void SetTabStop(bool Value);
    // Declared by a control that covers its whole area, so its parent's background need not
    // be drawn first.
    bool Opaque() const { return FOpaque; }
    void SetOpaque(bool Value) { FOpaque = Value; }

    void WndProc(TMessage& Message) override;
    // The keyboard moved into this control, or one inside it, from elsewhere in its form.
    TNotifyEvent OnEnter;
    // The keyboard moved from this control (and all inside it) to another in its form.
    TNotifyEvent OnExit;

    void ReadChild(TReader& Reader, TComponent* Child) override;
    bool ReadProperty(TReader& Reader, const TLayoutProperty& Prop) override;

    // Toolkit use: the native window the control was born with.
    TNativeWindow* Handle() const { return FHandle.get(); }
    // Toolkit use: paints this control and its windowless children below Stop (all of them
    // when none) within Clip, through a painter of a paint in progress.
    void PaintLayers(const TPaintTarget& Target, const TRect& Clip, const TControl* Stop);
    // Lays out aligned children and moves anchored ones after a size change.
    void AlignControls();
    void ClientResized();
    // Toolkit use: what a top-level window hears of what happens inside it. A form keeps
    // the control that has the keyboard and whether it was painted; others ignore both.
    virtual void ControlFocused(TWinControl* Control) { (void)Control; }
    virtual void NotePainted() {}

protected:
    void ApplyFont(const TFont& Value) override;
    // A class that stands on a native control of its own kind (a button, a text box, a
    // top-level frame) passes up the maker of that window, which runs once, while this
    // base is built. The kind is chosen at birth rather than by a virtual create-window
    // step, because a constructor cannot reach a derived class's override and the window
    // exists for the control's whole life: so no window is made only to be replaced.
    using TCreateWindow = std::function<TNativeWindow*()>;
    TWinControl(TComponent* AOwner, const TCreateWindow& CreateWindow);
    // Paints the background; a control with its own face overrides Paint.
    virtual void PaintBackground(TCanvas& Canvas);
    // The part of the client area that aligned children share (inside borders and bevels).
    virtual TRect AlignArea() const { return ClientRect(); }
    virtual void DoEnter();
    virtual void DoExit();
    void BiDiModeChanged() override;
    void BoundsChanged(const TRect& Old) override;
    void ReleaseWidget();

    std::vector<TControl*> FControls;
    std::unique_ptr<TNativeWindow> FHandle;
    int FTabOrder = -1;
    bool FTabStop = false;
    bool FOpaque = false;
    bool FAligning = false;

    friend class TControlWidget;
    friend class TControl;
    friend class TLiveChildren;
};

// The children of a windowed control as they are now, for a walk that calls out: placing or
// painting a child runs handlers, which may add, free or move children, or free the parent.
// A walk yields, in the order taken, only the children that still live and still stand in
// the parent, and ends once the parent has died. It may be walked more than once; up to
// sixteen children take no allocation.
class TLiveChildren {
public:
    explicit TLiveChildren(TWinControl* Parent) : FParent(Parent), FChildren(Parent->FControls) {}
    bool ParentAlive() const { return FParent.Alive(); }

    class TIterator {
    public:
        TIterator(const TLiveChildren* Walk, int Index) : FWalk(Walk), FIndex(Index) { Skip(); }
        TControl* operator*() const { return FWalk->FChildren[FIndex]; }
        TIterator& operator++() {
            ++FIndex;
            Skip();
            return *this;
        }
        bool operator!=(const TIterator& Other) const { return FIndex != Other.FIndex; }

    private:
        void Skip() {
            const int End = FWalk->FChildren.Count();
            if (!FWalk->ParentAlive()) FIndex = End;
            while (FIndex < End && !FWalk->Stands(FIndex)) ++FIndex;
        }
        const TLiveChildren* FWalk;
        int FIndex;
    };
    TIterator begin() const { return TIterator(this, 0); }
    TIterator end() const { return TIterator(this, FChildren.Count()); }
    // Whether the child at Index of the walk still lives and stands in the parent.
    bool Stands(int Index) const {
        TControl* C = FChildren[Index];
        return C && C->Parent() == FParent.Target();
    }

private:
    TComponentWatch FParent;
    TWatchedList<TControl> FChildren;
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
