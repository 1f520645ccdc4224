#include "setupctrls/BoardImage.h"

#include <algorithm>
#include <cmath>

#include "setupctrls/BoardHighlight.h"
#include "toolkit/Application.h"
#include "toolkit/Forms.h"
#include "toolkit/LayoutReader.h"
#include "toolkit/Menus.h"
#include "toolkit/SysUtils.h"

namespace {}  // namespace

TBoardImage::TBoardImage(TComponent* AOwner) : TPanel(AOwner), FPicture(std::make_unique<TPicture>()) {
    FPicture->OnChange = [this](TObject*) { PictureUpdated(); };
    SetHeight(105);
    SetWidth(105);
    SetAutoSize(true);
    // The face is the picture; where it does not cover, the parent shows.
    SetParentColor(true);
    SetBevelOuter(bvNone);
}

TBoardImage::~TBoardImage() {
    SetDestroying();
    FPicture->OnChange = nullptr;
    FPicture.reset();
}

void TBoardImage::SetFirst(TControl* Value) { FFirst = Value; }

void TBoardImage::SetMenu(TMainMenu* Value) { FMenu = Value; }

void TBoardImage::SetScale(bool Value) {
    if (FScale == Value) return;
    FScale = Value;
    PictureUpdated();
}

void TBoardImage::SetCenter(bool Value) {
    if (FCenter == Value) return;
    FCenter = Value;
    PictureUpdated();
}

void TBoardImage::SetStretch(bool Value) {
    if (FStretch == Value) return;
    FStretch = Value;
    PictureUpdated();
}

void TBoardImage::SetTransparent(bool Value) {
    if (FTransparent == Value) return;
    FTransparent = Value;
    PictureUpdated();
}

TRect TBoardImage::PictureRect() const {
    int PW = FPicture->Width(), PH = FPicture->Height();
    if (FStretch) return Rect(0, 0, Width(), Height());
    if (FCenter) return Bounds((Width() - PW) / 2, (Height() - PH) / 2, PW, PH);
    return Rect(0, 0, PW, PH);
}

void TBoardImage::PictureUpdated() {
    int PW = FPicture->Width(), PH = FPicture->Height();
    if (PW > 0 && PH > 0) {
        double R = double(PH) / double(PW);
        FRatio = std::isfinite(R) ? R : 1.0;
    }
    if (AutoSize() && PW > 0 && PH > 0) {
        // A new size runs the application's resize handlers, which may free the board.
        TComponentWatch Self(this);
        SetBounds(Left(), Top(), PW, PH);
        if (!Self.Alive()) return;
    }
    if (TGraphic* G = FPicture->Graphic()) {
        // Metafiles and icons keep their own transparency; this toolkit loads neither.
        G->SetTransparent(FTransparent);
        SetOpaque(!G->Transparent() && (FStretch || (G->Width() >= Width() && G->Height() >= Height())));
        if (UpdatePalette() && FDrawing) Repaint();
    } else {
        SetOpaque(false);
    }
    if (!FDrawing) Invalidate();
}

bool TBoardImage::UpdatePalette() {
    // No palette displays here: nothing to realise.
    return false;
}

bool TBoardImage::CanAutoSize(int& NewWidth, int& NewHeight) {
    int PW = FPicture->Width(), PH = FPicture->Height();
    if (IsDesigning() && (PW <= 0 || PH <= 0)) return true;
    if (Align() == alNone || Align() == alLeft || Align() == alRight) NewWidth = PW;
    if (Align() == alNone || Align() == alTop || Align() == alBottom) NewHeight = PH;
    return true;
}

void TBoardImage::PlaceOnForm() {
    if (!FInitialized) {
        DesignedL = Left();
        DesignedT = Top();
        FInitialized = true;
    }
    if (FCenterOnForm && !IsDesigning() && Parent()) {
        SetLeft((Parent()->Width() - Width()) / 2);
        SetTop((Parent()->Height() - Height()) / 2);
    }
}

void TBoardImage::ParentResized() {
    // Standing in the middle before the paint that follows a resize spares the window a
    // second paint: moving while painting makes the window system paint again. A window
    // shown at a size of its own (maximised) is resized on its way to its first paint: the
    // first centring, which records the stored position, comes there when the picture then
    // stands whole in the window, so that the first paint shows it where it stays, with
    // every highlight (their menu entries follow the order of their first paints). Before
    // the window shows, or where the picture would be cut, the first paint keeps it.
    if (FCenterOnForm && (FInitialized || (Showing() && FitsCentred()))) PlaceOnForm();
}

bool TBoardImage::FitsCentred() const {
    const TWinControl* P = Parent();
    if (!P) return false;
    const int L = (P->Width() - Width()) / 2, T = (P->Height() - Height()) / 2;
    return L >= 0 && T >= 0 && L + Width() <= P->ClientWidth() && T + Height() <= P->ClientHeight();
}

void TBoardImage::Paint(TCanvas& Canvas) {
    PlaceOnForm();
    if (IsDesigning()) {
        if (FScale) SetHeight(int(RoundHalfEven(std::min(Width() * FRatio, double(MaxExtent)))));
        Canvas.Pen.Style = psDash;
        Canvas.Pen.Color = clBlack;
        Canvas.Brush.Style = bsClear;
        Canvas.Rectangle(0, 0, Width(), Height());
    }
    TFlagScope Drawing(this, FDrawing);
    Canvas.StretchDraw(PictureRect(), FPicture->Graphic());
}

TCanvas& TBoardImage::Canvas() {
    if (!FPicture->Graphic()) {
        TBitmap Temp(Width(), Height());
        FPicture->SetGraphic(&Temp);
    }
    // A bitmap of exactly that class: what a derived class adds to its pixels is not ours
    // to draw over.
    if (auto* Bmp = ExactCast<TBitmap>(FPicture->Graphic())) return Bmp->Canvas();
    throw EInvalidOperation("Can only modify an image if it contains a bitmap");
}

void TBoardImage::WndProc(TMessage& Message) {
    switch (Message.Msg) {
        case WM_LBUTTONDOWN: WMLButtonDown(Message); break;
        case WM_LBUTTONUP: WMLButtonUp(Message); break;
        case WM_SHOWFIRSTPOPUP: WMShowFirstPopup(Message); break;
        case CM_SHOWINGCHANGED: CMShowingChanged(Message); break;
        default: TPanel::WndProc(Message); break;
    }
}

// Shown, the board is about to be painted. Each highlight that this paint will draw takes
// its menu entry now rather than while it is drawn: an entry made during the paint changes
// the menu bar after the bar was laid out for that paint, and the window is drawn a second
// time for it.
void TBoardImage::CMShowingChanged(TMessage& Message) {
    TComponentWatch Self(this);
    TPanel::WndProc(Message);
    if (!Self.Alive() || !ExactCast<TBoardImage>(this)) return;
    const TRect Client = ClientRect();
    for (TControl* C : TLiveChildren(this)) {
        auto* Highlight = dynamic_cast<TBoardHighlight*>(C);
        if (!Highlight || !Highlight->Visible()) continue;
        const TRect B = Highlight->BoundsRect();
        if (std::max(B.Left, Client.Left) >= std::min(B.Right, Client.Right) ||
            std::max(B.Top, Client.Top) >= std::min(B.Bottom, Client.Bottom))
            continue;
        Highlight->TakeMenuEntry();
        if (!Self.Alive()) return;
    }
}

void TBoardImage::WMLButtonDown(TMessage& Message) {
    TComponentWatch Self(this);
    TPanel::WndProc(Message);
    if (!Self.Alive()) return;
    if (!FCenterOnForm) {
        SetCursor(crHandPoint);
        TPoint P0 = Mouse->CursorPos();
        int DX0 = P0.X - Left(), DY0 = P0.Y - Top();
        // The release arrives through the message handling below and ends the loop. Waiting
        // for the next message rather than spinning keeps the processor idle meanwhile. Any
        // handler run meanwhile may free the board: then the loop ends with it.
        while (!FMouseUpOccurred && !Application->Terminated()) {
            TPoint P = Mouse->CursorPos();
            SetLeft(Left() - (DX0 - (P.X - Left())));
            SetTop(Top() - (DY0 - (P.Y - Top())));
            Application->HandleMessage();
            if (!Self.Alive()) return;
        }
        SetCursor(crDefault);
    }
    FMouseUpOccurred = false;
}

void TBoardImage::WMLButtonUp(TMessage& Message) {
    // The release and the click run the application's handlers, which may free the board.
    TComponentWatch Self(this);
    TPanel::WndProc(Message);
    if (!Self.Alive()) return;
    SetCursor(crDefault);
    FMouseUpOccurred = true;
}

void TBoardImage::WMShowFirstPopup(TMessage& Message) {
    if (!FFirst) return;
    // The highlight's own handlers read this message's first parameter, 0, as the
    // forwarded mark. Each step runs application handlers, which may free the highlight
    // (First then clears itself) or the board.
    TComponentWatch Self(this);
    TMessage Enter{CM_MOUSEENTER, Message.WParam, Message.LParam, 0};
    FFirst->WndProc(Enter);
    if (!Self.Alive() || !FFirst) return;
    FFirst->Click();
    if (!Self.Alive() || !FFirst) return;
    TMessage Leave{CM_MOUSELEAVE, Message.WParam, Message.LParam, 0};
    FFirst->WndProc(Leave);
}

bool TBoardImage::ReadProperty(TReader& R, const TLayoutProperty& P) {
    const String& N = P.Name;
    if (N == "First") R.Reference<TControl>(P, [this](TControl* C) { SetFirst(C); });
    else if (N == "Menu") R.Reference<TMainMenu>(P, [this](TMainMenu* M) { SetMenu(M); });
    else if (N == "CenterOnForm") SetCenterOnForm(R.Boolean(P));
    else if (N == "Scale") SetScale(R.Boolean(P));
    else if (N == "Center") SetCenter(R.Boolean(P));
    else if (N == "Stretch") SetStretch(R.Boolean(P));
    else if (N == "Transparent") SetTransparent(R.Boolean(P));
    else if (N == "Picture.Data") FPicture->LoadFromBytes(R.Resource(P));
    else return TPanel::ReadProperty(R, P);
    return true;
}
