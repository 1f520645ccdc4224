// Where the board image stands and where its picture goes: centred in the parent's overall
// size at every paint after recording the stored place, the picture rectangle, and the size
// it asks for.

#include <gtest/gtest.h>

#include "tests/unit/board/BoardFixtures.h"
#include "tests/unit/common/TestSupport.h"
#include "toolkit/Menus.h"

namespace {

// Checks a board image control against a form or panel that it is centred on, mostly through
// tables of cases fed to parameterised tests. The placement tests create a board at a stored
// place, let it paint, then compare the recorded place, the current position and the number of
// paints. The later tests turn form centring off or use a board that is not painted, so that
// picture placement, automatic size and design-time scaling can be checked by themselves. Widths
// and heights of 300 and 186 recur because the test photograph has that size.
struct TCentreCase {
    const char* Name;
    bool OnForm;  // on a form with a menu bar (else on a panel of that size)
    int ParentWidth, ParentHeight;
    TPoint Expected;
};

// With a 300 x 186 board, 800 x 600 gives (800 - 300) / 2 = 250 and (600 - 186) / 2 = 207. A
// parent 299 wide gives -1 / 2, which must come out as 0, since the division drops the fraction
// toward zero; rounding down would give -1.
const TCentreCase CentreCases[] = {
    {"PanelOf800x600", false, 800, 600, {250, 207}},
    {"PanelNarrowerThanTheBoard", false, 299, 600, {0, 207}},
    {"FormOuterSizeWithFrameAndMenuBar", true, 800, 600, {250, 207}},
};

class TCentring : public ::testing::TestWithParam<TCentreCase> {};

TEST_P(TCentring, FirstPaintRecordsTheStoredPlaceThenCentres) {
    const TCentreCase& C = GetParam();
    auto Form = ShownForm(900, 700);
    TWinControl* Parent = Form.get();
    if (C.OnForm) {
        auto* Menu = new TMainMenu(Form.get());
        auto* File = new TMenuItem(Form.get());
        File->SetCaption("&File");
        Menu->Items()->Add(File);
        Form->SetMenu(Menu);
        Form->SetBounds(40, 40, C.ParentWidth, C.ParentHeight);
        // The window system may apply the new size later than the call, so the test waits until
        // the form reports it. A board centred on the earlier 900 x 700 would stand elsewhere.
        ASSERT_TRUE(WaitUntil([&] { return Form->Width() == C.ParentWidth && Form->Height() == C.ParentHeight; }));
        // This makes the form case meaningful: if client and outer height were equal, centring on
        // the client area would also give 207 and the case could not tell the two apart.
        ASSERT_LT(Form->ClientHeight(), C.ParentHeight) << "frame and menu bar take part of the outer size";
    } else {
        auto* Panel = new TPanel(Form.get());
        Panel->SetParent(Form.get());
        Panel->SetBounds(0, 0, C.ParentWidth, C.ParentHeight);
        Parent = Panel;
    }
    // 134, 98 differs from the expected positions in the table, so a place recorded after centring
    // instead of before it cannot pass unnoticed.
    TCountingBoard* Board = NewBoard(Parent, 134, 98);
    EXPECT_EQ(Board->Left(), 134) << "before the first paint the board stands where it was put";
    EXPECT_EQ(Board->Top(), 98);

    ASSERT_TRUE(WaitForPaint(Board, 0));
    EXPECT_EQ(Board->DesignedL, 134) << "the first paint records the stored place before centring";
    EXPECT_EQ(Board->DesignedT, 98);
    EXPECT_EQ(Board->Left(), C.Expected.X) << "left = (parent's overall width - width) div 2";
    EXPECT_EQ(Board->Top(), C.Expected.Y) << "top = (parent's overall height - height) div 2";
}

// The case names become part of the test names, so they must be unique within a table and hold
// nothing but letters, digits and underscores, as GoogleTest requires.
INSTANTIATE_TEST_SUITE_P(Parents, TCentring, ::testing::ValuesIn(CentreCases),
                         [](const auto& Info) { return String(Info.param.Name); });

// A board at 134, 98 on an 800 x 600 panel of a shown form, painted and centred once.
class TBoardOnAPanel : public ::testing::Test {
protected:
    // Runs after the member initialisers, so Form and Panel exist by now. The panel gets its
    // parent and size before the board is made, because the first paint centres on that size: the
    // tests start with the board at 250, 207.
    void SetUp() override {
        Panel->SetParent(Form.get());
        Panel->SetBounds(0, 0, 800, 600);
        Board = NewBoard(Panel, 134, 98);
        ASSERT_TRUE(WaitForPaint(Board, 0));
        Settle(Board);
    }
    // Must stay declared before Panel: members are initialised in declaration order, and Panel's
    // initialiser uses Form.get().
    std::unique_ptr<TForm> Form = ShownForm(900, 700);
    TPanel* Panel = new TPanel(Form.get());
    TCountingBoard* Board = nullptr;
};

TEST_F(TBoardOnAPanel, LaterPaintsCentreAgainAndKeepTheStoredPlace) {
    // The new size moves the centre to (500 - 300) / 2 = 100 and (400 - 186) / 2 = 107.
    Panel->SetBounds(0, 0, 500, 400);
    Board->Invalidate();
    ASSERT_TRUE(WaitUntil([&] { return Board->Left() == 100 && Board->Top() == 107; }))
        << "a paint after the parent shrank centres the board on the new size";
    EXPECT_EQ(Board->DesignedL, 134) << "only the first paint records the stored place";
    EXPECT_EQ(Board->DesignedT, 98);
}

TEST_F(TBoardOnAPanel, AParentsResizeAfterTheFirstPaintCentresBeforeThePaintSoItPaintsOnce) {
    // Paints so far are the baseline, taken after SetUp has let the board settle, so the count
    // below covers just what the resize causes.
    const int Before = Board->Paints;
    Panel->SetBounds(0, 0, 500, 400);
    // Nothing is waited for between SetBounds and this check, so the centring has to happen inside
    // the resize call itself.
    EXPECT_EQ(Board->Left(), 100) << "the board stands in the middle of the new size before any paint";
    EXPECT_EQ(Board->Top(), 107);
    ASSERT_TRUE(WaitForPaint(Board, Before));
    Settle(Board);
    EXPECT_EQ(Board->Paints, Before + 1) << "the board is painted once at its new place, not once more after moving";
    EXPECT_EQ(Board->DesignedL, 134) << "the stored place stays the first one";
}

// The main window opens maximised: its resize on the way to the first paint centres the
// board, which the first paint then shows where it stays. Where the centred board would be
// cut (a window smaller than the board), the first paint still places it, so that the first
// paint shows every highlight.
struct TOpeningCase {
    const char* Name;
    bool Maximised;  // else shown at 200 x 150, smaller than the board
    int Paints;      // of the board until the window stands still
};

// Maximised, the resize has already centred the board, so one paint is enough. At 200 x 150 the
// board is first painted at 20, 10 and then moved to (200 - 300) / 2 = -50 and (150 - 186) / 2 =
// -18, which takes a second paint.
const TOpeningCase OpeningCases[] = {
    {"Maximised", true, 1},
    {"NotMaximisedAndSmallerThanTheBoard", false, 2},
};

class TOpening : public ::testing::TestWithParam<TOpeningCase> {};

TEST_P(TOpening, TheFirstPaintShowsTheBoardWhereItStays) {
    const TOpeningCase& C = GetParam();
    TForm Form(nullptr);
    Form.SetColor(clWhite);
    Form.SetBounds(0, 0, 200, 150);
    if (C.Maximised) Form.SetWindowState(wsMaximized);
    // The board is added before Show, so that it is there for the resize and the first paint that
    // opening the window brings.
    TCountingBoard* Board = NewBoard(&Form, 20, 10);
    Form.Show();
    ASSERT_TRUE(WaitForPaint(Board, 0));
    Settle(Board);
    EXPECT_EQ(Board->Paints, C.Paints);
    EXPECT_EQ(Board->DesignedL, 20) << "the stored place is recorded before centring";
    EXPECT_EQ(Board->DesignedT, 10);
    // The expected place is worked out from the form's actual size, because a maximised window's
    // size depends on the screen.
    EXPECT_EQ(Board->Left(), (Form.Width() - Board->Width()) / 2);
    EXPECT_EQ(Board->Top(), (Form.Height() - Board->Height()) / 2);
}

INSTANTIATE_TEST_SUITE_P(Windows, TOpening, ::testing::ValuesIn(OpeningCases),
                         [](const auto& Info) { return String(Info.param.Name); });

TEST(BoardImage, AWindowWhollyCoveredByItsBoardStillCountsAsPainted) {
    // The board paints over the whole client area, so the window has nothing of its own to
    // paint; what waits for its first paint (the idle hand-over) must still go on.
    TForm Form(nullptr);
    Form.SetClientWidth(120);
    Form.SetClientHeight(80);
    TCountingBoard* Board = NewBoard(&Form, 0, 0);
    // Without centring the board stays at 0, 0, from where its 300 x 186 covers the 120 x 80
    // client area.
    Board->SetCenterOnForm(false);
    Form.Show();
    ASSERT_TRUE(WaitForPaint(Board, 0));
    EXPECT_TRUE(WaitUntil([&] { return Form.PaintedOnce(); })) << "a window whose board covers it is painted";
}

struct TPictureRectCase {
    const char* Name;
    bool Stretch, Center;
    int Width, Height;                // the control
    int PictureWidth, PictureHeight;  // the picture
    TRect Expected;
};

// Rect takes edges, Bounds takes left, top, width and height. Centring 200 x 100 in 300 x 186
// gives 50 and 43. An oversized picture gets a negative start: (100 - 301) / 2 = -100.5, cut to
// -100, where rounding down would give -101. Stretch is decided first, so Center has no effect
// beside it.
const TPictureRectCase PictureRectCases[] = {
    {"StretchFillsTheControl", true, false, 300, 186, 200, 100, Rect(0, 0, 300, 186)},
    {"StretchWinsOverCenter", true, true, 300, 186, 200, 100, Rect(0, 0, 300, 186)},
    {"CenterAtNaturalSize", false, true, 300, 186, 200, 100, Bounds(50, 43, 200, 100)},
    {"NeitherAtTheTopLeft", false, false, 300, 186, 200, 100, Bounds(0, 0, 200, 100)},
    {"WiderPictureCentredTowardZero", false, true, 100, 100, 301, 100, Bounds(-100, 0, 301, 100)},
    {"TallerPictureCentredTowardZero", false, true, 100, 100, 100, 301, Bounds(0, -100, 100, 301)},
};

class TPictureRect : public ::testing::TestWithParam<TPictureRectCase> {};

TEST_P(TPictureRect, Placement) {
    const TPictureRectCase& C = GetParam();
    TBoardImage Board(nullptr);
    // With automatic size on, the picture would set the control's size and override the one in the
    // case.
    Board.SetAutoSize(false);
    Board.SetBounds(0, 0, C.Width, C.Height);
    TBitmap Picture(C.PictureWidth, C.PictureHeight);
    Board.Picture()->SetGraphic(&Picture);
    Board.SetStretch(C.Stretch);
    Board.SetCenter(C.Center);
    EXPECT_EQ(Board.PictureRect(), C.Expected);
}

INSTANTIATE_TEST_SUITE_P(Modes, TPictureRect, ::testing::ValuesIn(PictureRectCases),
                         [](const auto& Info) { return String(Info.param.Name); });

TEST(BoardImage, CentredPictureIsPaintedInItsRectangle) {
    auto Form = ShownForm(500, 400);
    auto* Board = new TCountingBoard(Form.get());
    Board->SetParent(Form.get());
    Board->SetAutoSize(false);
    // Keeps the paint from moving the board away from 10, 10; here Center concerns the picture
    // inside the control, not the control inside its parent.
    Board->SetCenterOnForm(false);
    Board->SetBounds(10, 10, 300, 186);
    TBitmap Red(200, 100);
    Red.Canvas().Brush.Color = clRed;
    Red.Canvas().FillRect(Rect(0, 0, 200, 100));
    Board->Picture()->SetGraphic(&Red);
    Board->SetCenter(true);
    ASSERT_TRUE(WaitForPaint(Board, 0));

    // Coordinates are relative to the board. The picture starts at 50, 43 and ends before 50 + 200
    // = 250 and 43 + 100 = 143, so 249, 142 is its last pixel. Each edge is tested by a red pixel
    // inside and a white one just outside, which catches a shift by a single pixel.
    struct {
        const char* Name;
        int X, Y;
        TColor Expected;
    } const Pixels[] = {
        {"picture's top left", 50, 43, clRed},       {"picture's bottom right", 249, 142, clRed},
        {"left of the picture", 49, 43, clWhite},    {"above the picture", 50, 42, clWhite},
        {"right of the picture", 250, 142, clWhite}, {"below the picture", 249, 143, clWhite},
    };
    for (const auto& P : Pixels)
        EXPECT_EQ(SurfacePixel(Board, P.X, P.Y), P.Expected) << P.Name
                                                             << ": a 200 x 100 picture centred in 300 x 186 covers 50, "
                                                                "43 to 249, 142; the parent's colour shows around it";
}

struct TAutoSizeCase {
    const char* Name;
    bool Designing;
    bool WithPhoto;
    int ExpectedWidth, ExpectedHeight;
};

// Automatic size is not switched on by the test, so these cases also rely on it being the default.
const TAutoSizeCase AutoSizeCases[] = {
    {"EmptyPictureAtRunTimeAsksForNothing", false, false, 0, 0},
    {"EmptyPictureAtDesignTimeKeepsItsSize", true, false, 50, 60},
    {"PhotographGivesItsSize", false, true, 300, 186},
    {"PhotographGivesItsSizeAtDesignTime", true, true, 300, 186},
};

class TAutoSize : public ::testing::TestWithParam<TAutoSizeCase> {};

TEST_P(TAutoSize, SizeAskedFor) {
    const TAutoSizeCase& C = GetParam();
    TPanel Parent(nullptr);
    Parent.SetBounds(0, 0, 400, 300);
    auto* Board = new TBoardImage(&Parent);
    Board->SetParent(&Parent);
    // The design state and the picture are set before SetBounds, because both decide what becomes
    // of the 50 x 60 asked for there: kept, reduced to nothing or replaced by 300 x 186.
    Board->SetDesigning(C.Designing);
    if (C.WithPhoto) Board->Picture()->LoadFromBytes(PhotoBytes());
    Board->SetBounds(10, 20, 50, 60);
    EXPECT_EQ(Board->BoundsRect(), Bounds(10, 20, C.ExpectedWidth, C.ExpectedHeight));
}

INSTANTIATE_TEST_SUITE_P(Sizes, TAutoSize, ::testing::ValuesIn(AutoSizeCases),
                         [](const auto& Info) { return String(Info.param.Name); });

TEST(BoardImage, LoadingAPictureSizesTheControlAndSetsTheRatio) {
    TPanel Parent(nullptr);
    auto* Board = new TBoardImage(&Parent);
    Board->SetParent(&Parent);
    // The opposite order to the table test above: the bounds come first, so loading the picture
    // must itself resize the control. The ratio is height over width, 186 / 300 = 0.62.
    Board->SetBounds(7, 9, 105, 105);
    Board->Picture()->LoadFromBytes(PhotoBytes());
    EXPECT_EQ(Board->BoundsRect(), Bounds(7, 9, 300, 186)) << "the place stays, the size becomes the picture's";
    EXPECT_DOUBLE_EQ(Board->Ratio(), 186.0 / 300.0);
    EXPECT_TRUE(Board->Opaque()) << "a picture that covers the whole control makes it opaque";
}

struct TScaleCase {
    const char* Name;
    bool Scale;
    int ExpectedHeight;
};

class TDesignScale : public ::testing::TestWithParam<TScaleCase> {};

TEST_P(TDesignScale, HeightFollowsTheRatioAtDesignTime) {
    auto Form = ShownForm(500, 400);
    auto* Board = new TCountingBoard(Form.get());
    Board->SetParent(Form.get());
    Board->SetDesigning(true);
    // Automatic size is off so that the height can come from Scale or from SetBounds alone: with
    // Scale, 300 x 186 / 300 = 186 replaces the 100 given; without it, 100 stays.
    Board->SetAutoSize(false);
    Board->Picture()->LoadFromBytes(PhotoBytes());
    Board->SetScale(GetParam().Scale);
    Board->SetBounds(10, 10, 300, 100);
    // The checks wait for a paint because that is when a board at run time would be centred and
    // leave 10.
    ASSERT_TRUE(WaitForPaint(Board, 0));
    EXPECT_EQ(Board->Height(), GetParam().ExpectedHeight) << "with Scale, height = width x 186 / 300 at design time";
    EXPECT_EQ(Board->Left(), 10) << "a board being designed is not centred";
}

INSTANTIATE_TEST_SUITE_P(Scale, TDesignScale,
                         ::testing::Values(TScaleCase{"On", true, 186}, TScaleCase{"Off", false, 100}),
                         [](const auto& Info) { return String(Info.param.Name); });

}  // namespace
