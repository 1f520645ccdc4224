// The ring's pixels, exactly: drawn straight into a bitmap, and painted over a uniform
// photograph in each of the highlight's looks. Also the new highlight, the type setter and
// the fill walk over linked highlights.

#include <QEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include "tests/unit/common/TestSupport.h"
#include "tests/unit/highlight/HighlightFixture.h"

namespace {

// The values index the columns of Strength in BlendsTheRingIntoTheBitmap, so Idle must stay 0 and
// the order must run from neither reason to glow, through one of them, to both.
enum TLook { Idle, HoveredOrActive, HoveredAndActive };

// One pixel of the ring in one look. Name becomes part of a test's name, so it must be unique in
// the table and hold only letters, digits and underscores.
struct TGlowCase {
    const char* Name;
    THighlightType Type;
    TLook Look;
    // Counted from 0 at the highlight's own top left corner, not the board's.
    int Col, Row;
    // The blend over grey 100. The idle options centre has strength 0.16 * 0.25 = 0.04, so red is
    // 100 * 0.96 = 96 and blue 96 + 255 * 0.04 = 106.2, stored as 106. Column 60 lies at 60 * 2 /
    // 64 - 1 = 0.875 from the centre, the crest, where the full 0.25 gives 75 and 138.75, stored
    // as 139. Column 0 lies at distance 1, outside the ring, and keeps the grey.
    TColor Expected;
};

// A 65 x 65 highlight over (100, 100, 100).
const TGlowCase GlowCases[] = {
    {"OptionsCentreIdle", htOptions, Idle, 32, 32, RGB(96, 96, 106)},
    {"OptionsCentreHoveredOrActive", htOptions, HoveredOrActive, 32, 32, RGB(92, 92, 112)},
    {"OptionsCentreHoveredAndActive", htOptions, HoveredAndActive, 32, 32, RGB(84, 84, 125)},
    {"OptionsCrestIdle", htOptions, Idle, 60, 32, RGB(75, 75, 139)},
    {"OptionsCrestHoveredOrActive", htOptions, HoveredOrActive, 60, 32, RGB(50, 50, 178)},
    {"OptionsCrestHoveredAndActiveIsWhite", htOptions, HoveredAndActive, 60, 32, RGB(255, 255, 255)},
    {"OptionsInnerSlopeIdle", htOptions, Idle, 58, 32, RGB(88, 88, 119)},
    {"OptionsInnerSlopeHoveredOrActive", htOptions, HoveredOrActive, 58, 32, RGB(75, 75, 139)},
    {"OptionsInnerSlopeHoveredAndActiveIsBlue", htOptions, HoveredAndActive, 58, 32, RGB(0, 0, 255)},
    {"OptionsEdgeIdle", htOptions, Idle, 0, 32, Grey},
    {"OptionsEdgeHoveredOrActive", htOptions, HoveredOrActive, 0, 32, Grey},
    {"OptionsEdgeHoveredAndActive", htOptions, HoveredAndActive, 0, 32, Grey},
    {"OptionsCornerIdle", htOptions, Idle, 0, 0, Grey},
    {"OptionsCornerHoveredOrActive", htOptions, HoveredOrActive, 0, 0, Grey},
    {"OptionsCornerHoveredAndActive", htOptions, HoveredAndActive, 0, 0, Grey},
    {"SettingsCentreIdle", htSettings, Idle, 32, 32, RGB(112, 112, 92)},
    {"SettingsCrestIdle", htSettings, Idle, 60, 32, RGB(178, 178, 50)},
};

std::string CaseName(const ::testing::TestParamInfo<TGlowCase>& Info) { return Info.param.Name; }

// Reads four bytes per pixel, stored blue first, hence the reversed indexes in the call of RGB.
TColor BitmapPixel(TBitmap& Bitmap, int Col, int Row) {
    const uint8_t* P = Bitmap.ScanLine(Row) + Col * 4;
    return RGB(P[2], P[1], P[0]);
}

class TDrawGlow : public ::testing::TestWithParam<TGlowCase> {};

// Tests DrawGlow alone, with no window or board. The bitmap gets the same grey as the fixture's
// photograph, so one table of expected colours serves this test and PaintsThePreparedLook.
TEST_P(TDrawGlow, BlendsTheRingIntoTheBitmap) {
    const TGlowCase& C = GetParam();
    TBitmap Bitmap(65, 65);
    Bitmap.Canvas().Brush.Color = Grey;
    Bitmap.Canvas().FillRect(Rect(0, 0, 65, 65));
    // Strengths and colours of the types, as the user is told: blue for information,
    // yellow for settings; idle, hovered or active, both.
    const float Strength[2][3] = {{0.25f, 0.5f, 1.0f}, {0.5f, 0.75f, 1.0f}};
    // Strength is indexed by the type's own value, which ties its two rows to htOptions and
    // htSettings in that order. A case of a further type needs a row there and a colour here.
    const TColor Colour = C.Type == htOptions ? RGB(0, 0, 255) : RGB(255, 255, 0);
    // 64 is the last column and row of the 65 pixel bitmap, not its size. The white crest belongs
    // to the strongest look alone: at column 60 the doubled blend reaches 2, the base turns white
    // and the colour's share falls to 2 - 2 = 0, which leaves pure white.
    DrawGlow(&Bitmap, 64, 64, Strength[C.Type][C.Look], Colour, C.Look == HoveredAndActive);
    EXPECT_EQ(BitmapPixel(Bitmap, C.Col, C.Row), C.Expected)
        << "the ring's blend at (" << C.Col << ", " << C.Row << ") of a 65 x 65 bitmap";
}

INSTANTIATE_TEST_SUITE_P(EdgeCases, TDrawGlow, ::testing::ValuesIn(GlowCases), CaseName);

// How a highlight gets each look through the program's own paths: the pointer on it (its
// popup switched off, so nothing else happens), its popup window active (SetFill), or both.
enum TGlowState { NotTouched, PointerOn, PopupActive, PointerOnAndPopupActive };

// The name is a string of its own because PaintCases puts some of the names together while it
// runs.
struct TPaintCase {
    TGlowCase Glow;
    TGlowState State;
    std::string Name;
};

// Turns each row of GlowCases into the ways a highlight can reach that look. The 17 rows give 22
// cases, since the five HoveredOrActive rows count twice.
std::vector<TPaintCase> PaintCases() {
    std::vector<TPaintCase> Result;
    for (const TGlowCase& G : GlowCases) {
        if (G.Look == Idle) Result.push_back({G, NotTouched, G.Name});
        if (G.Look == HoveredOrActive) {
            // Pointer and active popup must look the same when only one of them applies, so both
            // share the expected colour. The suffixes keep the two test names apart.
            Result.push_back({G, PointerOn, std::string(G.Name) + "_PointerOn"});
            Result.push_back({G, PopupActive, std::string(G.Name) + "_PopupActive"});
        }
        if (G.Look == HoveredAndActive) Result.push_back({G, PointerOnAndPopupActive, G.Name});
    }
    return Result;
}

// The fixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second Test base.
class TGlowOnTheBoard : public THighlightFixture, public ::testing::WithParamInterface<TPaintCase> {};

TEST_P(TGlowOnTheBoard, PaintsThePreparedLook) {
    const TPaintCase& C = GetParam();
    TBoardHighlight* H = AddHighlight("Spot", "&Spot", C.Glow.Type, Bounds(10, 10, 65, 65));
    H->SetCreatePopup(false);
    ShowBoard();
    if (C.State == PointerOn || C.State == PointerOnAndPopupActive) PointAt(H);
    // PointerOnAndPopupActive passes this condition and the one before it, which is how the
    // strongest look comes about.
    if (C.State == PopupActive || C.State == PointerOnAndPopupActive) H->SetFill(true);
    // The highlight stands at 10, 10 of the board, so crest pixel 60, 32 is read at 70, 42.
    EXPECT_EQ(SurfacePixel(Board, 10 + C.Glow.Col, 10 + C.Glow.Row), C.Glow.Expected)
        << "the highlight shows the look of its state over exactly what lay beneath at its first paint";
}

INSTANTIATE_TEST_SUITE_P(EdgeCases, TGlowOnTheBoard, ::testing::ValuesIn(PaintCases()),
                         [](const auto& Info) { return Info.param.Name; });

struct TThinCase {
    const char* Name;
    int Width, Height;
};

// The ring's definition scales columns by 2 / (width - 1) and rows by 2 / (height - 1), which has
// no value when a side is 1. These are the sizes where that happens in one direction or in both.
const TThinCase ThinCases[] = {{"OneColumn", 1, 40}, {"OneRow", 40, 1}, {"OnePixel", 1, 1}};

class TThinHighlight : public THighlightFixture, public ::testing::WithParamInterface<TThinCase> {};

TEST_P(TThinHighlight, ShowsWhatLiesBeneathInEveryLook) {
    const TThinCase& C = GetParam();
    TBoardHighlight* H = AddHighlight("Thin", "&Thin", htOptions, Bounds(20, 20, C.Width, C.Height));
    H->SetCreatePopup(false);
    ShowBoard();
    // The corner opposite 20, 20: for OneColumn it is 20, 59, for OnePixel the same pixel again.
    const TPoint Last{20 + C.Width - 1, 20 + C.Height - 1};
    EXPECT_EQ(SurfacePixel(Board, Last.X, Last.Y), Grey) << "a highlight under 2 pixels either way has no ring";
    PointAtBoard(20, 20);
    // The grey expected below would also be found if the pointer had missed the highlight, so the
    // test stops here unless the hover is real.
    ASSERT_TRUE(H->MouseInControl()) << "the pointer reached the thin highlight";
    H->SetFill(true);
    EXPECT_EQ(SurfacePixel(Board, 20, 20), Grey) << "nor in its hovered and active look";
    EXPECT_EQ(SurfacePixel(Board, Last.X, Last.Y), Grey);
}

INSTANTIATE_TEST_SUITE_P(Sizes, TThinHighlight, ::testing::ValuesIn(ThinCases),
                         [](const auto& Info) { return String(Info.param.Name); });

// Needs no owner, parent or window: the defaults are in place as soon as the constructor returns.
TEST(NewHighlight, IsAYellowSettingsSpotOf65Pixels) {
    TBoardHighlight H(nullptr);
    EXPECT_EQ(H.Width(), 65);
    EXPECT_EQ(H.Height(), 65);
    EXPECT_EQ(H.HighlightType(), htSettings) << "a new highlight is of type htSettings";
    EXPECT_EQ(H.GlowColor(), RGB(255, 255, 0)) << "settings glow yellow";
    // These strengths have exact binary values, so comparing floats with == is sound.
    EXPECT_EQ(H.NormalAlpha(), 0.5f);
    EXPECT_EQ(H.ActiveAlpha(), 0.75f);
    EXPECT_EQ(H.HighlightAlpha(), 1.0f);
    EXPECT_TRUE(H.CreatePopup()) << "a highlight opens a popup unless told otherwise";
    EXPECT_EQ(H.Title(), "");
    EXPECT_EQ(H.RadioPanel(), nullptr);
    EXPECT_EQ(H.PopupDialog(), nullptr) << "no popup until one is needed";
    EXPECT_FALSE(H.MouseInControl());
    EXPECT_FALSE(H.Fill());
    EXPECT_EQ(H.Cursor(), crDefault) << "the pointer stays the arrow over a highlight";
}

// Counts the paints a widget receives.
class TPaintCounter : public QObject {
public:
    // The counter must not outlive its use of the widget by much thought: Qt removes an event
    // filter by itself when the filter object is destroyed.
    explicit TPaintCounter(QWidget* W) { W->installEventFilter(this); }
    int Paints = 0;

protected:
    // Returning false passes the event on, so the widget still paints as usual while it is
    // counted.
    bool eventFilter(QObject*, QEvent* E) override {
        if (E->type() == QEvent::Paint) ++Paints;
        return false;
    }
};

using TTypeSetter = THighlightFixture;

TEST_F(TTypeSetter, SettingTheCurrentTypeRepaintsNothing) {
    TBoardHighlight* H = AddHighlight("Spot", "&Spot", htOptions, Bounds(10, 10, 65, 65));
    ShowBoard();
    // Paints left over from showing the window must run before the counter is installed, or they
    // would be counted against the setter.
    for (int Round = 0; Round < 5; ++Round) ProcessEvents();
    TPaintCounter Counter(WidgetOf(Board));
    H->SetHighlightType(htOptions);
    ProcessEvents();
    EXPECT_EQ(Counter.Paints, 0) << "setting HighlightType to the value it has does nothing";
    EXPECT_EQ(H->GlowColor(), RGB(0, 0, 255));
    // The counterpart of the check above: it shows that the counter does see repaints, without
    // which a count of 0 would prove nothing. How many paints arrive is left open, so only more
    // than 0 is asked for.
    H->SetHighlightType(htCalibration);
    ProcessEvents();
    EXPECT_GT(Counter.Paints, 0) << "a real change of type repaints";
    EXPECT_EQ(H->GlowColor(), RGB(255, 0, 0)) << "calibration glows red";
    EXPECT_EQ(H->NormalAlpha(), 0.5f);
    EXPECT_EQ(H->ActiveAlpha(), 0.75f);
    EXPECT_EQ(H->HighlightAlpha(), 1.0f);
}

using TFillWalk = THighlightFixture;

// Raising a highlight moves it to the end of the child list that is being walked. From A, Other,
// B, C, raising B gives A, Other, C, B; raising A then gives Other, C, B, A; raising C gives
// Other, B, A, C. A highlight raised twice or passed over would change that result. The board need
// not be shown for this.
TEST_F(TFillWalk, SetsEachLinkedHighlightOnceAndRaisesThemInChildOrder) {
    TBoardHighlight* A = AddHighlight("A", "&Spot", htOptions, Bounds(0, 0, 30, 30));
    TBoardHighlight* Other = AddHighlight("Other", "&Spot", htSettings, Bounds(40, 0, 30, 30));
    TBoardHighlight* B = AddHighlight("B", "&Spot", htOptions, Bounds(80, 0, 30, 30));
    TBoardHighlight* C = AddHighlight("C", "&Spot", htOptions, Bounds(120, 0, 30, 30));
    B->SetFill(true);
    EXPECT_TRUE(A->Fill());
    EXPECT_TRUE(B->Fill());
    EXPECT_TRUE(C->Fill());
    EXPECT_FALSE(Other->Fill()) << "a highlight of another type is not linked";
    // B rises first; then A and C, each once, in the order the walk finds them.
    const std::vector<TControl*> Expected{Other, B, A, C};
    std::vector<TControl*> Order;
    for (int I = 0; I < Board->ControlCount(); ++I) Order.push_back(Board->Controls(I));
    EXPECT_EQ(Order, Expected) << "the walk raises each linked highlight exactly once, the last one found on top";
}

// Both highlights keep the default type and share a title, so the parent, a plain panel, is all
// that keeps them from being linked.
TEST_F(TFillWalk, OffABoardImageSetsOnlyItself) {
    auto* Panel = new TPanel(Form.get());
    Panel->SetParent(Form.get());
    auto* A = new TBoardHighlight(Form.get());
    A->SetParent(Panel);
    A->SetTitle("&Spot");
    auto* B = new TBoardHighlight(Form.get());
    B->SetParent(Panel);
    B->SetTitle("&Spot");
    A->SetFill(true);
    EXPECT_TRUE(A->Fill());
    EXPECT_FALSE(B->Fill()) << "highlights are linked only on a board image";
}

}  // namespace
