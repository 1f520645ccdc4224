/*
 * Carries the behaviour that controls share: geometry, settings inherited from a parent,
 * repainting, mouse messages and reading properties from a layout. A size request runs from
 * SetBounds through ApplyBounds, where auto-sizing, handlers and constraints may change or refuse
 * it, to BoundsChanged, which repaints and reports the new size. Painting requests go to the
 * parent's client widget. Handlers may free the very control they are called for, so code that
 * goes on using members afterwards asks a TComponentWatch first.
 */
#include <QCursor>
#include <QWidget>

#include "toolkit/private/ControlWidget.h"
#include "toolkit/Controls.h"
#include "toolkit/LayoutReader.h"
#include "toolkit/Menus.h"
#include "toolkit/private/NativeWindow.h"
#include "toolkit/private/QtSupport.h"

TControl::TControl(TComponent* AOwner) : TComponent(AOwner) {}

// Derived parts are already destroyed here, so a virtual call made on this control during the
// removal reaches TControl's version.
TControl::~TControl() {
    SetDestroying();
    if (FParent) FParent->RemoveControl(this);
}

// Null detaches the control. FParent is not assigned here; that is left to the two parents, the
// old one letting go before the new one takes over.
void TControl::SetParent(TWinControl* AParent) {
    if (AParent == FParent) return;
    if (AParent == this) throw EInvalidOperation("A control cannot be its own parent");
    if (FParent) FParent->RemoveControl(this);
    if (AParent) AParent->InsertControl(this);
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    // The new size runs the control's handlers, which may free it.
    TComponentWatch Self(this);
    ApplyBounds(ALeft, ATop, AWidth, AHeight);
    // Bounds set explicitly become the new reference for anchoring. This also happens after a
    // refused size, with the bounds that were kept.
    if (Self.Alive()) RecordAnchorRef();
}

// Leaves FAnchorRef alone, unlike SetBounds: bounds that the parent computes from the reference
// must not replace it, or repeated resizing would build up drift.
void TControl::SetBoundsFromParent(int ALeft, int ATop, int AWidth, int AHeight) {
    ApplyBounds(ALeft, ATop, AWidth, AHeight);
}

// The steps run in a fixed order: automatic size, clamping, the question whether to resize,
// limits, and only then the comparison with the present bounds. With MaxWidth 200, a request for
// 300 by 100 ends as 200 by 100, and if the control already has that size and place, nothing is
// repainted or reported.
void TControl::ApplyBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    if (FAutoSize && !IsLoading()) {
        // CanAutoSize works on copies, so when it declines, whatever it wrote is dropped and the
        // requested size stands.
        int W = AWidth, H = AHeight;
        if (CanAutoSize(W, H)) {
            AWidth = W;
            AHeight = H;
        }
    }
    // Beyond what a screen can show a value is of no use: it is clamped, not refused, since
    // anchors and alignment compute bounds too and must not fail.
    ALeft = ClampPosition(ALeft);
    ATop = ClampPosition(ATop);
    AWidth = ClampSize(AWidth);
    AHeight = ClampSize(AHeight);
    // Compared after clamping, so a request that clamps to the present size counts as a move,
    // which OnCanResize is not asked about.
    const bool Sizing = AWidth != FWidth || AHeight != FHeight;
    // Both questions run the application's handlers, which may free the control.
    TComponentWatch Self(this);
    if (Sizing) {
        // A refused size leaves the control where and as it was.
        const bool Allowed = CanResize(AWidth, AHeight);
        if (!Self.Alive() || !Allowed) return;
        // The handler may have written other numbers into both sizes, so they are clamped again.
        AWidth = ClampSize(AWidth);
        AHeight = ClampSize(AHeight);
    }
    // A plain move of a control without constraints skips this block. With constraints it runs
    // even when the size is unchanged, which is how SetConstraints brings an existing size within
    // new limits.
    if (Sizing || !(FConstraints == TSizeConstraints{})) {
        // The handler gets copies, so its changes hold for this one request and FConstraints stays
        // as set. Zero or less means no limit.
        int MinW = FConstraints.MinWidth, MinH = FConstraints.MinHeight;
        int MaxW = FConstraints.MaxWidth, MaxH = FConstraints.MaxHeight;
        ConstrainedResize(MinW, MinH, MaxW, MaxH);
        if (!Self.Alive()) return;
        // The minimum wins over a maximum below it.
        if (MaxW > 0 && AWidth > MaxW) AWidth = MaxW;
        // Minimums are applied after maximums: a handler that answers maximum 100 and minimum 150
        // gets 150.
        if (MaxH > 0 && AHeight > MaxH) AHeight = MaxH;
        if (MinW > 0 && AWidth < MinW) AWidth = MinW;
        if (MinH > 0 && AHeight < MinH) AHeight = MinH;
        AWidth = ClampSize(AWidth);
        AHeight = ClampSize(AHeight);
    }
    // Checked this late because handlers and limits may have led back to the present bounds.
    if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
    // The old rectangle is kept for repainting, and all four fields are stored before
    // BoundsChanged, so an OnResize handler already reads the new bounds.
    TRect Old = BoundsRect();
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth;
    FHeight = AHeight;
    BoundsChanged(Old);
}

// The fields hold the new bounds by now, so the former area has to come in through Old.
void TControl::BoundsChanged(const TRect& Old) {
    // A windowless control lives on its parent's surface: repaint where it was and is.
    if (FParent && FVisible && NativeWidget(FParent)) {
        QWidget* W = NativeClient(FParent);
        W->update(ToQRect(Old));
        W->update(ToQRect(BoundsRect()));
    }
    // A move alone reports no resize. This call comes last because its handler may free the
    // control.
    if (Old.Width() != FWidth || Old.Height() != FHeight) Resize();
}

// Without a handler the answer is yes. A handler may refuse through Resize or change the proposed
// size through the references.
bool TControl::CanResize(int& NewWidth, int& NewHeight) {
    bool Resize = true;
    if (OnCanResize) {
        const TCanResizeEvent Handler = OnCanResize;
        Handler(this, NewWidth, NewHeight, Resize);
    }
    return Resize;
}

void TControl::ConstrainedResize(int& MinWidth, int& MinHeight, int& MaxWidth, int& MaxHeight) {
    if (OnConstrainedResize) {
        const TConstrainedResizeEvent Handler = OnConstrainedResize;
        Handler(this, MinWidth, MinHeight, MaxWidth, MaxHeight);
    }
}

// Zero means no limit, so minimum 200 with maximum 0 passes, while minimum 200 with maximum 100
// throws. Both checks come before the assignment, so a refused value leaves the old limits in
// force.
void TControl::SetConstraints(const TSizeConstraints& Value) {
    if (FConstraints == Value) return;
    for (int V : {Value.MinWidth, Value.MinHeight, Value.MaxWidth, Value.MaxHeight})
        if (V < 0 || V > MaxExtent)
            throw EInvalidOperation("A size limit must lie between 0 and " + std::to_string(MaxExtent) +
                                    " pixels, not " + std::to_string(V));
    if ((Value.MaxWidth > 0 && Value.MaxWidth < Value.MinWidth) ||
        (Value.MaxHeight > 0 && Value.MaxHeight < Value.MinHeight))
        throw EInvalidOperation("A maximum size must not lie below the minimum");
    FConstraints = Value;
    // Sends the present bounds through ApplyBounds again, so that a size outside the new limits is
    // corrected at once.
    SetBounds(FLeft, FTop, FWidth, FHeight);
}

// Asked afresh up the parents each time, so a change in an ancestor takes effect without being
// passed down.
bool TControl::ShowHint() const { return FParentShowHint && FParent ? FParent->ShowHint() : FShowHint; }

// An explicit value cuts the link to the parent, otherwise ShowHint would go on ignoring it.
void TControl::SetShowHint(bool Value) {
    FShowHint = Value;
    FParentShowHint = false;
}

// Takes the nearest hint that is not empty, starting at the control itself, and only its part
// before '|': "Open|Opens a file" gives "Open". A hint that begins with '|' gives an empty text
// and still ends the search.
String TControl::HintToShow() const {
    if (!ShowHint()) return "";
    for (const TControl* C = this; C; C = C->FParent)
        if (!C->FHint.empty()) return C->FHint.substr(0, C->FHint.find('|'));
    return "";
}

void TControl::SetPopupMenu(TPopupMenu* Value) { FPopupMenu = Value; }

// The nearest menu on the way up wins, so a control without one shares its parent's.
TPopupMenu* TControl::ContextMenu() const {
    for (const TControl* C = this; C; C = C->FParent)
        if (C->FPopupMenu) return C->FPopupMenu;
    return nullptr;
}

TBiDiMode TControl::BiDiMode() const { return FParentBiDiMode && FParent ? FParent->BiDiMode() : FBiDiMode; }

void TControl::SetBiDiMode(TBiDiMode Value) {
    // While the mode is inherited, even an equal value must go through, since it ends the
    // inheritance.
    if (!FParentBiDiMode && FBiDiMode == Value) return;
    FParentBiDiMode = false;
    FBiDiMode = Value;
    BiDiModeChanged();
    Invalidate();
}

void TControl::SetParentBiDiMode(bool Value) {
    if (FParentBiDiMode == Value) return;
    FParentBiDiMode = Value;
    BiDiModeChanged();
    Invalidate();
}

// Switching this off keeps the font adopted last; switching it on takes the parent's at once.
void TControl::SetParentFont(bool Value) {
    if (FParentFont == Value) return;
    FParentFont = Value;
    AdoptParentFont();
}

// A font is copied from the parent, not looked up like the reading direction, so a later change in
// the parent arrives only when this runs again. It goes through ApplyFont because SetFont would
// cut the link.
void TControl::AdoptParentFont() {
    if (!FParentFont || !FParent || FFont == FParent->Font()) return;
    // A copy: taking the font may resize this control, whose handlers may free the parent.
    ApplyFont(TFont(FParent->Font()));
}

// The bounds and the parent's client size are taken together, since distances to the right and
// bottom edges need both: a right edge at 90 in a client width of 200 leaves 110.
void TControl::RecordAnchorRef() {
    if (!FParent) return;
    FAnchorRef = {BoundsRect(), FParent->ClientWidth(), FParent->ClientHeight()};
}

void TControl::SetAutoSize(bool Value) {
    if (FAutoSize == Value) return;
    FAutoSize = Value;
    if (Value) AdjustSize();
}

void TControl::AdjustSize() {
    // Like a window that does not exist yet, a control without a parent is sized later.
    if (!FAutoSize || IsLoading() || !FParent) return;
    // Asking for the present bounds is enough: ApplyBounds replaces the size with the one from
    // CanAutoSize.
    SetBounds(FLeft, FTop, FWidth, FHeight);
}

void TControl::Loaded() {
    // The base class goes first, as AdjustSize does nothing while IsLoading() holds. Automatic
    // sizing was skipped during loading and is made up for here.
    TComponent::Loaded();
    AdjustSize();
}

void TControl::SetAnchors(TAnchors Value) {
    if (FAnchors == Value) return;
    FAnchors = Value;
    // New anchors count from where the control is now, not from an older reference.
    RecordAnchorRef();
}

void TControl::SetAlign(TAlign Value) {
    if (FAlign == Value) return;
    FAlign = Value;
    if (FParent) FParent->AlignControls();
}

void TControl::SetVisible(bool Value) {
    if (FVisible == Value) return;
    // Set before the parent realigns, so that the layout already sees the new state.
    FVisible = Value;
    if (FParent) {
        if (!Value)
            if (auto* W = dynamic_cast<TControlWidget*>(NativeClient(FParent))) W->ForgetControl(this);
        // Realigning runs the siblings' handlers, which may free this control or move it.
        TComponentWatch Self(this);
        FParent->AlignControls();
        // Invalidate would do nothing for a control just hidden, yet the area it leaves has to be
        // repainted, so the parent's widget is addressed directly.
        if (Self.Alive() && NativeWidget(FParent)) NativeClient(FParent)->update(ToQRect(BoundsRect()));
    }
}

void TControl::SetEnabled(bool Value) {
    if (FEnabled == Value) return;
    FEnabled = Value;
    Invalidate();
}

void TControl::SetCursor(TCursor Value) { FCursor = Value; }

void TControl::SetColor(TColor Value) {
    if (FColor == Value) return;
    FColor = Value;
    Invalidate();
}

void TControl::SetFont(const TFont& Value) {
    // A font set explicitly must outlast later changes of the parent's font.
    FParentFont = false;
    ApplyFont(Value);
}

void TControl::ApplyFont(const TFont& Value) {
    if (FFont == Value) return;
    FFont = Value;
    Invalidate();
}

void TControl::SetCaption(const String& Value) {
    if (FCaption == Value) return;
    FCaption = Value;
    Invalidate();
}

// Being visible is not enough: the question goes up through the parents, and here a control
// without a parent is not showing.
bool TControl::Showing() const {
    if (!FVisible) return false;
    if (!FParent) return false;
    return FParent->Showing();
}

// Only queues a repaint, which Qt may merge with others. Repaint below paints before it returns.
void TControl::Invalidate() {
    if (FParent && NativeWidget(FParent) && FVisible) NativeClient(FParent)->update(ToQRect(BoundsRect()));
}

void TControl::Repaint() {
    if (FParent && NativeWidget(FParent) && FVisible) NativeClient(FParent)->repaint(ToQRect(BoundsRect()));
}

// The end of the parent's FControls is the front. A control already there, or not in the list, is
// merely repainted.
void TControl::BringToFront() {
    if (!FParent) return;
    auto& List = FParent->FControls;
    auto It = std::find(List.begin(), List.end(), this);
    if (It == List.end() || It + 1 == List.end()) {
        Invalidate();
        return;
    }
    List.erase(It);
    List.push_back(this);
    // The native widgets have a stacking order of their own, which must follow the list. A control
    // without a window has no widget to raise.
    if (auto* W = dynamic_cast<TWinControl*>(this); W && NativeWidget(W)) NativeWidget(W)->raise();
    Invalidate();
}

// Calls WndProc directly instead of queueing, so handlers have finished on return. The result is 0
// unless WndProc sets another.
intptr_t TControl::Perform(uint32_t Msg, intptr_t WParam, intptr_t LParam) {
    TMessage M{Msg, WParam, LParam, 0};
    WndProc(M);
    return M.Result;
}

void TControl::WndProc(TMessage& Message) {
    // Unpacked for any message; the cases that carry no position simply do not use it.
    TPoint P = LParamToPoint(Message.LParam);
    TShiftState Shift = TShiftState(Message.WParam);
    switch (Message.Msg) {
        case WM_LBUTTONDOWN:
            FPressed = true;
            MouseDown(mbLeft, Shift, P.X, P.Y);
            break;
        case WM_LBUTTONUP: {
            // Read and cleared before the handler runs, so that no press is left over if the
            // handler sends further messages or frees the control.
            bool WasPressed = FPressed;
            FPressed = false;
            // The release's handler may free the control: then there is nothing to click.
            TComponentWatch Self(this);
            MouseUp(mbLeft, Shift, P.X, P.Y);
            // A click needs both press and release on the control: pressed at (5, 5) and released
            // at (200, 5) on a control 100 wide, it gets MouseUp but no Click.
            if (Self.Alive() && WasPressed && ClientRect().Contains(P)) Click();
            break;
        }
        // Does not set FPressed, so the release that follows a double click brings no second
        // Click.
        case WM_LBUTTONDBLCLK: DblClick(); break;
        // The right and middle buttons leave FPressed alone and so cannot cause a Click.
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN: MouseDown(Message.Msg == WM_RBUTTONDOWN ? mbRight : mbMiddle, Shift, P.X, P.Y); break;
        case WM_RBUTTONUP:
        case WM_MBUTTONUP: MouseUp(Message.Msg == WM_RBUTTONUP ? mbRight : mbMiddle, Shift, P.X, P.Y); break;
        case WM_MOUSEMOVE: MouseMove(Shift, P.X, P.Y); break;
        case CM_MOUSEENTER:
            if (const TNotifyEvent Handler = OnMouseEnter) Handler(this);
            break;
        case CM_MOUSELEAVE:
            if (const TNotifyEvent Handler = OnMouseLeave) Handler(this);
            break;
        default: break;
    }
}

// A control with a native window lets Qt convert. Otherwise its offset is added and the parent
// asked: point (3, 4) in a control at (10, 20) is (13, 24) for the parent. With neither window nor
// parent the point comes back unchanged.
TPoint TControl::ClientToScreen(TPoint P) const {
    if (auto* W = dynamic_cast<const TWinControl*>(this); W && NativeClient(W)) {
        QPoint Q = NativeClient(W)->mapToGlobal(QPoint(P.X, P.Y));
        return {Q.x(), Q.y()};
    }
    if (!FParent) return P;
    return FParent->ClientToScreen({P.X + FLeft, P.Y + FTop});
}

// Null for a control without a parent; the control itself is not returned.
TWinControl* TControl::TopParent() const {
    TWinControl* Top = FParent;
    while (Top && Top->FParent) Top = Top->FParent;
    return Top;
}

void TControl::Click() {
    // A handler may give the control another handler (a Start button that becomes Stop):
    // run a copy, so the one running is not destroyed under it.
    const TNotifyEvent Handler = OnClick;
    if (Handler) Handler(this);
}

void TControl::DblClick() {
    const TNotifyEvent Handler = OnDblClick;
    if (Handler) Handler(this);
}

// Each event runs a copy of its handler, which may replace or clear the event meanwhile.
void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (const TMouseEvent Handler = OnMouseDown) Handler(this, Button, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (const TMouseEvent Handler = OnMouseUp) Handler(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y) {
    if (const TMouseMoveEvent Handler = OnMouseMove) Handler(this, Shift, X, Y);
}

void TControl::Resize() {
    if (const TNotifyEvent Handler = OnResize) Handler(this);
}

// Values go through the setters, so limits, repainting and links to the parent behave as in code.
// True means the property was taken; names not handled here are left to TComponent. Results of
// Enum are cast straight to the C++ type, so each list of names must keep the order of its
// enumeration.
bool TControl::ReadProperty(TReader& R, const TLayoutProperty& P) {
    const String& N = P.Name;
    if (N == "Left") SetLeft(R.Integer(P));
    else if (N == "Top") SetTop(R.Integer(P));
    else if (N == "Width") SetWidth(R.Integer(P));
    else if (N == "Height") SetHeight(R.Integer(P));
    else if (N == "Visible") SetVisible(R.Boolean(P));
    else if (N == "Enabled") SetEnabled(R.Boolean(P));
    else if (N == "AutoSize") SetAutoSize(R.Boolean(P));
    else if (N == "Caption") SetCaption(R.Text(P));
    else if (N == "Hint") SetHint(R.Text(P));
    else if (N == "Color") SetColor(R.Color(P));
    else if (N == "Anchors") SetAnchors(R.SetOf(P, {"akLeft", "akTop", "akRight", "akBottom"}));
    else if (N == "Align")
        SetAlign(TAlign(R.Enum(P, {"alNone", "alTop", "alBottom", "alLeft", "alRight", "alClient"})));
    else if (N == "Cursor")
        SetCursor(TCursor(R.Enum(P, {"crDefault", "crArrow", "crHandPoint", "crCross", "crIBeam", "crSizeAll"})));
    else if (N == "Font.Name" || N == "Font.Height" || N == "Font.Color" || N == "Font.Style" || N == "Font.Charset") {
        // One field is changed in a copy and the whole font set again, so fields read earlier
        // survive.
        TFont F = FFont;
        if (N == "Font.Name") F.Name = R.Text(P);
        else if (N == "Font.Height") F.Height = R.Integer(P);
        else if (N == "Font.Color") F.Color = R.Color(P);
        else if (N == "Font.Style") F.Style = R.SetOf(P, {"fsBold", "fsItalic", "fsUnderline", "fsStrikeOut"});
        else R.Enum(P, {"DEFAULT_CHARSET", "ANSI_CHARSET"});
        // Any of the font properties ends the inheritance from the parent, even Font.Charset,
        // whose value is read but changes nothing in the font.
        SetFont(F);
    } else if (N.starts_with("Constraints.")) {
        TSizeConstraints C = FConstraints;
        // Skips the 12 characters of "Constraints.", leaving for example "MinWidth".
        const String Field = N.substr(12);
        int* Target = Field == "MinWidth"    ? &C.MinWidth
                      : Field == "MinHeight" ? &C.MinHeight
                      : Field == "MaxWidth"  ? &C.MaxWidth
                      : Field == "MaxHeight" ? &C.MaxHeight
                                             : nullptr;
        // An unknown limit is turned down here and does not reach TComponent.
        if (!Target) return false;
        *Target = R.Integer(P);
        // Limits arrive one by one and are checked against those already set: with MinWidth 200 in
        // force, reading MaxWidth 100 throws.
        SetConstraints(C);
    } else if (N == "ShowHint") SetShowHint(R.Boolean(P));
    else if (N == "ParentShowHint") SetParentShowHint(R.Boolean(P));
    else if (N == "PopupMenu") R.Reference<TPopupMenu>(P, [this](TPopupMenu* M) { SetPopupMenu(M); });
    else if (N == "BiDiMode")
        SetBiDiMode(TBiDiMode(
            R.Enum(P, {"bdLeftToRight", "bdRightToLeft", "bdRightToLeftNoAlign", "bdRightToLeftReadingOnly"})));
    else if (N == "ParentBiDiMode") SetParentBiDiMode(R.Boolean(P));
    else if (N == "ParentFont") SetParentFont(R.Boolean(P));
    else if (N == "Ctl3D") SetCtl3D(R.Boolean(P));
    else if (N == "ParentCtl3D") SetParentCtl3D(R.Boolean(P));
    else if (N == "OnClick") R.Method(P, [this](TNotifyEvent E) { OnClick = std::move(E); });
    else if (N == "OnDblClick") R.Method(P, [this](TNotifyEvent E) { OnDblClick = std::move(E); });
    else if (N == "OnMouseDown") R.Event<TMouseEvent>(P, [this](TMouseEvent E) { OnMouseDown = std::move(E); });
    else if (N == "OnMouseUp") R.Event<TMouseEvent>(P, [this](TMouseEvent E) { OnMouseUp = std::move(E); });
    else if (N == "OnMouseMove") R.Event<TMouseMoveEvent>(P, [this](TMouseMoveEvent E) { OnMouseMove = std::move(E); });
    else if (N == "OnResize") R.Method(P, [this](TNotifyEvent E) { OnResize = std::move(E); });
    else if (N == "OnCanResize") R.Event<TCanResizeEvent>(P, [this](TCanResizeEvent E) { OnCanResize = std::move(E); });
    else if (N == "OnConstrainedResize")
        R.Event<TConstrainedResizeEvent>(P, [this](TConstrainedResizeEvent E) { OnConstrainedResize = std::move(E); });
    else return TComponent::ReadProperty(R, P);
    return true;
}

// The hint is used whole, including what follows '|', unlike in HintToShow. Without a hint the
// caption serves, stripped of its accelerator marks.
TAccessibleInfo TControl::DescribeAccessible() {
    TAccessibleInfo Info;
    Info.Name = FHint.empty() ? StripAccelerators(FCaption) : FHint;
    return Info;
}
