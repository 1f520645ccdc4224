#include "setupctrls/RadioPanel.h"

#include <algorithm>

#include "setupctrls/TwoJumper.h"
#include "toolkit/StdCtrls.h"
#include "toolkit/LayoutReader.h"

TRadioPanel::TRadioPanel(TComponent* AOwner) : TPanel(AOwner) {
    SetAnchors(akLeft | akTop);
    SetBevelOuter(bvNone);
    SetHeight(100);
    SetWidth(244);
    SetVisible(false);
}

TRadioPanel::~TRadioPanel() {
    // Highlights that name this panel hear of it while it is whole.
    SetDestroying();
}

void TRadioPanel::SetMemoHeight(int Value) {
    if (Value == FMemoHeight) return;
    if (Value < 0 || Value > MaxExtent)
        throw EInvalidOperation("MemoHeight must lie between 0 and " + std::to_string(MaxExtent) + " pixels, not " +
                                std::to_string(Value));
    FMemoHeight = Value;
}

void TRadioPanel::MoveInto(TWinControl* Popup) {
    SetBounds(0, 0, Width(), Height());
    SetVisible(true);
    SetParent(Popup);
    SetAnchors(FFAnchors);
    FAnchorsSet = true;
}

void TRadioPanel::LinkMemo(TMemo* Memo) {
    if (Memo) Memo->SetLines(FLines);
    FMemo = Memo;
}

void TRadioPanel::SetFinalAnchors(TAnchors Value) {
    if (FFAnchors == Value) return;
    FFAnchors = Value;
    if (FAnchorsSet) SetAnchors(Value);
}

void TRadioPanel::AllOffExceptSender(TTwoJumper* Sender) {
    bool Changed = false;
    for (TTwoJumper* Jumper : Jumpers()) {
        const bool Target = Jumper == Sender;
        if (Jumper->Closed() != Target) Changed = true;
        Jumper->SetClosed(Target);
    }
    if (const TRadioPanelChangeEvent Handler = Changed ? OnRadioChange : nullptr) Handler(Sender);
}

std::vector<TTwoJumper*> TRadioPanel::Jumpers() const {
    std::vector<TTwoJumper*> List;
    // Exactly of that class: a class derived from it is no member of the group.
    for (int I = 0; I < ControlCount(); ++I)
        if (auto* Jumper = ExactCast<TTwoJumper>(Controls(I))) List.push_back(Jumper);
    return List;
}

TTwoJumper* TRadioPanel::MarkedJumper() const {
    const std::vector<TTwoJumper*> List = Jumpers();
    if (List.empty()) return nullptr;
    if (FMark >= 0 && FMark < int(List.size())) return List[FMark];
    // Not yet placed (or its jumper has gone): where a radio group's keyboard starts.
    for (TTwoJumper* J : List)
        if (J->Closed()) return J;
    return List.front();
}

void TRadioPanel::MarkJumper(TTwoJumper* Jumper) {
    const std::vector<TTwoJumper*> List = Jumpers();
    auto It = std::find(List.begin(), List.end(), Jumper);
    if (It != List.end()) SetMark(int(It - List.begin()));
}

void TRadioPanel::SetMark(int Index) {
    TTwoJumper* Old = MarkedJumper();
    FMark = Index;
    TTwoJumper* Now = MarkedJumper();
    if (Now == Old || !Focused()) return;
    Invalidate();
    AccessibleFocusMoved(Now);
}

bool TRadioPanel::KeyDown(int Key) {
    const std::vector<TTwoJumper*> List = Jumpers();
    TTwoJumper* Marked = MarkedJumper();
    if (!Marked) return false;
    const int N = int(List.size());
    const int At = int(std::find(List.begin(), List.end(), Marked) - List.begin());
    int Next;
    switch (Key) {
        case VK_LEFT:
        case VK_UP: Next = (At + N - 1) % N; break;
        case VK_RIGHT:
        case VK_DOWN: Next = (At + 1) % N; break;
        case VK_SPACE: Marked->Click(); return true;
        default: return false;
    }
    // In a radio group the arrows choose as they move, as in any group of radio buttons; on
    // a panel of jumpers that each open and close alone they only move the mark.
    if (ExactCast<TRadioPanel>(this) && RadioEnabled()) List[size_t(Next)]->Click();
    else SetMark(Next);
    return true;
}

void TRadioPanel::WndProc(TMessage& Message) {
    switch (Message.Msg) {
        case WM_KEYDOWN:
            if (KeyDown(int(Message.WParam))) {
                Message.Result = 1;
                return;
            }
            break;
        case WM_SETFOCUS:
            if (TTwoJumper* Marked = MarkedJumper()) {
                const std::vector<TTwoJumper*> List = Jumpers();
                FMark = int(std::find(List.begin(), List.end(), Marked) - List.begin());
                Invalidate();
                AccessibleFocusMoved(Marked);
            }
            break;
        case WM_KILLFOCUS:
            if (MarkedJumper()) Invalidate();
            break;
        default: break;
    }
    TPanel::WndProc(Message);
}

void TRadioPanel::Loaded() {
    TPanel::Loaded();
    // Only a panel with jumpers has anything for the keyboard to do.
    if (!Jumpers().empty()) SetTabStop(true);
}

void TRadioPanel::Paint(TCanvas& Canvas) {
    if (IsDesigning() && !FInitialized) {
        SetVisible(false);
        FInitialized = true;
    }
    TPanel::Paint(Canvas);
    // The keyboard's mark: a dotted frame two pixels outside the jumper, where the jumper
    // itself never paints.
    if (TTwoJumper* Marked = Focused() ? MarkedJumper() : nullptr) {
        const TRect B = Marked->BoundsRect();
        Canvas.Pen = {clBlack, psDot, 1};
        Canvas.Brush.Style = bsClear;
        Canvas.Rectangle(B.Left - 2, B.Top - 2, B.Right + 2, B.Bottom + 2);
    }
}

bool TRadioPanel::ReadProperty(TReader& R, const TLayoutProperty& P) {
    const String& N = P.Name;
    if (N == "RadioEnabled") SetRadioEnabled(R.Boolean(P));
    else if (N == "Lines.Strings") SetLines(R.Strings(P));
    else if (N == "MemoHeight") SetMemoHeight(R.Integer(P));
    else if (N == "FinalAnchors") SetFinalAnchors(R.SetOf(P, {"akLeft", "akTop", "akRight", "akBottom"}));
    else if (N == "OnRadioChange") R.Method(P, [this](TNotifyEvent E) { OnRadioChange = std::move(E); });
    else if (N == "OnActivate") R.Method(P, [this](TNotifyEvent E) { OnActivate = std::move(E); });
    else if (N == "OnDeactivate") R.Method(P, [this](TNotifyEvent E) { OnDeactivate = std::move(E); });
    // Neither a caption nor anchors are published: the panel shows no caption, and its
    // anchors are set by code only.
    else if (N == "Caption" || N == "Anchors") return false;
    else return TPanel::ReadProperty(R, P);
    return true;
}
