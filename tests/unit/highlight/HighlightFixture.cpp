/*
 * Builds an unshown main window with its menu and board, then lets a test fill, show and operate
 * it. The window owns the components made here, so the raw pointers to them are only good while it
 * lives. Highlights and their titles go in first; ShowBoard then brings the window to its fixed
 * size and waits for the board to settle, and the pointer and click helpers work from the
 * controls' current positions. The lookup helpers read menus and windows afresh at each call and
 * keep nothing.
 */
#include "tests/unit/highlight/HighlightFixture.h"

#include <QAction>
#include <QCursor>
#include <QMenuBar>
#include <QWidget>

#include "tests/unit/common/TestSupport.h"
#include "toolkit/private/NativeWindow.h"
#include "toolkit/private/NativeMenu.h"

namespace {

// A screen point outside every window the fixtures open.
const QPoint Nowhere(10, 790);

}  // namespace

THighlightFixture::THighlightFixture() {
    // A pointer left over the window's place by an earlier test could enter a highlight as soon as
    // the board appears. The events are run so that the move is over before the window exists.
    QCursor::setPos(Nowhere);
    ProcessEvents();
    Form = std::make_unique<TForm>(nullptr);
    Form->SetCaption("Board");
    Form->SetColor(clWhite);

    Menu = new TMainMenu(Form.get());
    Menu->SetName("MainMenu1");
    File1 = AddTopMenu("File1", "&File");
    Help1 = AddTopMenu("Help1", "&Help");
    Form->SetMenu(Menu);

    Board = new TBoardImage(Form.get());
    Board->SetName("BoardImage1");
    Board->SetParent(Form.get());
    Board->SetBounds(DesignedLeft, DesignedTop, 300, 186);
    // Highlights reach the menu through their board; without this they would have nowhere to put
    // their entries.
    Board->SetMenu(Menu);
    TBitmap Photo(300, 186);
    Photo.Canvas().Brush.Color = Grey;
    Photo.Canvas().FillRect(Rect(0, 0, 300, 186));
    TPicture Picture;
    Picture.SetGraphic(&Photo);
    Board->SetPicture(&Picture);
}

THighlightFixture::~THighlightFixture() {
    // The window goes first, with the components it owns, so the pointer's move and the events
    // after it meet no control of this test.
    Form.reset();
    QCursor::setPos(Nowhere);
    ProcessEvents();
}

// Appends to the menu, so the order of calls is the order in the bar. The caption keeps its
// ampersand, and TopMenu must be given it too.
TMenuItem* THighlightFixture::AddTopMenu(const char* Name, const String& Caption) {
    auto* Item = new TMenuItem(Form.get());
    Item->SetName(Name);
    Item->SetCaption(Caption);
    Menu->Items()->Add(Item);
    return Item;
}

// The order of calls is the child order, and so the order of painting and of menu entries. The
// title is set here, before the first paint, because an entry is made once and later titles do not
// change it.
TBoardHighlight* THighlightFixture::AddHighlight(const char* Name, const String& Title, THighlightType Type,
                                                 TRect Place, TRadioPanel* Panel) {
    auto* H = new TBoardHighlight(Form.get());
    H->SetName(Name);
    H->SetParent(Board);
    H->SetBounds(Place.Left, Place.Top, Place.Width(), Place.Height());
    H->SetHighlightType(Type);
    H->SetTitle(Title);
    if (Panel) H->SetRadioPanel(Panel);
    return H;
}

THighlightFixture::TLinkedSpots THighlightFixture::AddLinkedSpots(TRadioPanel* Panel) {
    // A braced list is evaluated from left to right, so FirstSpot is the earlier child and the one
    // that makes the shared entry.
    return {AddHighlight("FirstSpot", "&Spot", htOptions, Bounds(10, 10, 65, 65), Panel),
            AddHighlight("SecondSpot", "&Spot", htOptions, Bounds(200, 60, 65, 65), Panel)};
}

TRadioPanel* THighlightFixture::AddSpotPanel() {
    // At 465 the panel lies beyond the right edge of the 400 pixel wide window.
    return AddPanel("SpotPanel", Bounds(465, 200, 242, 9), "About the spot");
}

TRadioPanel* THighlightFixture::AddPanel(const char* Name, TRect Place, const String& Line) {
    auto* P = new TRadioPanel(Form.get());
    P->SetName(Name);
    P->SetParent(Form.get());
    P->SetBounds(Place.Left, Place.Top, Place.Width(), Place.Height());
    if (!Line.empty()) {
        TStringList Lines;
        Lines.Add(Line);
        P->SetLines(Lines);
    }
    return P;
}

// ASSERT_TRUE needs a function returning void, and a failure leaves only this function, not the
// test that called it.
void THighlightFixture::ShowBoard(TPoint Place) {
    Form->Show();
    ASSERT_TRUE(WaitUntil([&] { return Form->PaintedOnce(); })) << "a shown window is painted";
    // Once shown, the frame is known, so the outer size can be set exactly.
    Form->SetBounds(Place.X, Place.Y, 400, 300);
    ASSERT_TRUE(WaitUntil([&] {
        return Form->Left() == Place.X && Form->Top() == Place.Y && Form->Width() == 400 && Form->Height() == 300;
    })) << "the main window takes its place";
    // The board's place is (400 - 300) / 2 = 50 and (300 - 186) / 2 = 57. The pixel's value is
    // dropped here; the call is made for its effect on the board.
    ASSERT_TRUE(WaitUntil([&] {
        SurfacePixel(Board, 0, 0);
        return Board->Left() == BoardLeft && Board->Top() == BoardTop;
    })) << "the board centres itself in the main window's outer size";
    SurfacePixel(Board, 0, 0);
}

void THighlightFixture::PointAtBoard(int X, int Y) { MouseMove(WidgetOf(Board), X, Y); }

// Halves are whole numbers: a 65 pixel highlight at 10, 10 is met at 42, 42.
void THighlightFixture::PointAt(TBoardHighlight* H) {
    PointAtBoard(H->Left() + H->Width() / 2, H->Top() + H->Height() / 2);
}

void THighlightFixture::PointInto(TForm* Window) {
    MouseMove(WidgetOf(Window), Window->ClientWidth() / 2, 3 * Window->ClientHeight() / 4);
}

void THighlightFixture::ClickOn(TBoardHighlight* H) {
    MouseClick(WidgetOf(Board), H->Left() + H->Width() / 2, H->Top() + H->Height() / 2);
}

void THighlightFixture::ClickOn(TWinControl* Control) {
    MouseClick(NativeWidget(Control), Control->Width() / 2, Control->Height() / 2);
}

int THighlightFixture::VisibleWindowsCaptioned(const String& Caption) const {
    int N = 0;
    for (int I = 0; I < Screen->FormCount(); ++I)
        if (Screen->Forms(I)->Caption() == Caption && Screen->Forms(I)->Showing()) ++N;
    return N;
}

// A null Parent gives an empty list, so the result of a failed TopMenu can be passed straight in.
std::vector<String> THighlightFixture::Captions(TMenuItem* Parent) {
    std::vector<String> Result;
    for (int I = 0; Parent && I < Parent->Count(); ++I) Result.push_back(Parent->Items(I)->Caption());
    return Result;
}

// Reads the native bar, whereas Captions reads the menu's own items; comparing both shows that
// they agree.
std::vector<String> THighlightFixture::BarCaptions() const {
    std::vector<String> Result;
    for (QAction* A : NativeBar(Menu)->actions()) Result.push_back(A->text().toStdString());
    return Result;
}

TMenuItem* THighlightFixture::TopMenu(const String& Caption) const {
    for (int I = 0; I < Menu->Items()->Count(); ++I)
        if (Menu->Items()->Items(I)->Caption() == Caption) return Menu->Items()->Items(I);
    return nullptr;
}

// Captions must match exactly, ampersands included. A missing type menu and a missing entry both
// give null.
TMenuItem* THighlightFixture::Entry(const String& TypeCaption, const String& Caption) const {
    TMenuItem* Top = TopMenu(TypeCaption);
    for (int I = 0; Top && I < Top->Count(); ++I)
        if (Top->Items(I)->Caption() == Caption) return Top->Items(I);
    return nullptr;
}
