// A window against its text and the screen, run at the standard text size and above it. At
// the standard size a window opens as laid out, even where its own layout cuts a line or lets
// a centred control overhang. Above it, a window grows to show a label across its top whole,
// and the text of a centred control. At any size it never opens beyond the screen's work
// area, and when it cannot fit keeps its controls' layout and scrolls.

#include <QCoreApplication>
#include <QWheelEvent>
#include <QWidget>
#include <gtest/gtest.h>

#include "tests/unit/common/TestSupport.h"
#include "toolkit/ExtCtrls.h"
#include "toolkit/Forms.h"
#include "toolkit/StdCtrls.h"

namespace {

TLabel* HeaderOf(TForm* Form, const String& Caption) {
    auto* L = new TLabel(Form);
    L->SetParent(Form);
    TFont F = L->Font();
    F.SetSize(12);
    F.Style = fsBold;
    L->SetFont(F);
    L->SetAlignment(taCenter);
    L->SetCaption(Caption);
    L->SetAlign(alTop);
    return L;
}

int TextWidth(const TLabel* L) {
    TCanvas Measure;
    Measure.Font = L->Font();
    return Measure.TextExtent(L->Caption()).X;
}

bool StandardTextSize() { return Screen->TextScale() <= 1.0; }

TEST(FormFit, GrowsToShowALabelAcrossItsTopWholeAboveTheStandardTextSize) {
    TForm Form(nullptr);
    Form.SetClientSize(120, 80);
    TLabel* L = HeaderOf(&Form, "How to use this program");
    ASSERT_GT(TextWidth(L), 120) << "the fixture's text is wider than the window";
    Form.Show();
    ASSERT_TRUE(WaitUntil([&] { return Form.Showing(); }));
    if (StandardTextSize()) {
        EXPECT_EQ(Form.ClientWidth(), 120) << "at the standard text size the window keeps its size";
    } else {
        EXPECT_GE(Form.ClientWidth(), TextWidth(L) + 16)
            << "the window grows to hold its header with room on both sides";
    }
    EXPECT_EQ(L->Width(), Form.ClientWidth()) << "the label spans the window";
}

// A button wider than its window, centred in it, overhangs as laid out: only its text must
// show, and above the standard size a caption too wide for the window makes it grow.
TEST(FormFit, ACentredControlMayOverhangButItsTextShows) {
    struct TCase {
        const char* Caption;
        bool WiderThanTheWindow;
    };
    for (const TCase& C : {TCase{"Start", false}, TCase{"Start the tour of the card and its connectors", true}}) {
        SCOPED_TRACE(C.Caption);
        TForm Form(nullptr);
        Form.SetClientSize(200, 80);
        auto* B = new TButton(&Form);
        B->SetParent(&Form);
        B->SetBounds(-36, 40, 272, 24);
        B->SetAnchors(akBottom);
        B->SetCaption(C.Caption);
        TCanvas Measure;
        Measure.Font = B->Font();
        const int Text = Measure.TextExtent(C.Caption).X;
        ASSERT_EQ(Text > 200, C.WiderThanTheWindow);
        Form.Show();
        ASSERT_TRUE(WaitUntil([&] { return Form.Showing(); }));
        if (StandardTextSize() || !C.WiderThanTheWindow) {
            EXPECT_EQ(Form.ClientWidth(), 200) << "the window keeps its size";
            EXPECT_EQ(B->Left(), -36) << "and the button overhangs both sides";
        } else {
            EXPECT_GE(Form.ClientWidth(), Text + 16) << "the window grows to show the caption";
            EXPECT_NEAR(B->Left(), (Form.ClientWidth() - 272) / 2, 1) << "the button stays centred";
        }
    }
}

TEST(FormFit, AWindowWhoseTextFitsOpensAsLaidOut) {
    TForm Form(nullptr);
    Form.SetBounds(30, 40, 400, 200);
    HeaderOf(&Form, "Short");
    Form.Show();
    ASSERT_TRUE(WaitUntil([&] { return Form.Showing(); }));
    EXPECT_EQ(Form.Left(), 30);
    EXPECT_EQ(Form.Top(), 40);
    EXPECT_EQ(Form.Width(), 400);
    EXPECT_EQ(Form.Height(), 200);
}

TEST(FormFit, ALargerWindowOpensWithinTheScreenAndScrolls) {
    const TRect Area = Screen->WorkAreaRect();
    TForm Form(nullptr);
    Form.SetBounds(-120, Area.Top + 50, Area.Width() + 300, Area.Height() + 200);
    const int LaidOutWidth = Form.ClientWidth(), LaidOutHeight = Form.ClientHeight();
    auto* Far = new TButton(&Form);
    Far->SetParent(&Form);
    Far->SetBounds(LaidOutWidth - 80, LaidOutHeight - 30, 70, 25);
    Far->SetAnchors(akRight | akBottom);
    Form.Show();
    ASSERT_TRUE(WaitUntil([&] { return Form.Showing(); }));
    EXPECT_GE(Form.Left(), Area.Left) << "moved in from the left edge";
    EXPECT_GE(Form.Top(), Area.Top);
    EXPECT_LE(Form.Left() + Form.Width(), Area.Right) << "made no wider than the screen";
    EXPECT_LE(Form.Top() + Form.Height(), Area.Bottom) << "made no taller than the screen";
    EXPECT_EQ(Form.ClientWidth(), LaidOutWidth) << "the controls keep the room they were laid out in";
    EXPECT_EQ(Form.ClientHeight(), LaidOutHeight);
    EXPECT_EQ(Far->Left(), LaidOutWidth - 80) << "a control anchored to the far corner stays where it was put";
    // The far corner comes into view by scrolling: wheel turns that no control takes.
    QWidget* Client = WidgetOf(&Form);
    QWidget* Frame = Client->window();
    const QPoint Before = Client->mapTo(Frame, QPoint(0, 0));
    for (int I = 0; I < 40; ++I) {
        QWheelEvent Wheel(QPointF(10, 10), Frame->mapToGlobal(QPointF(10, 10)), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(Frame, &Wheel);
    }
    EXPECT_LT(Client->mapTo(Frame, QPoint(0, 0)).y(), Before.y()) << "the wheel scrolls the client area";
}

}  // namespace

namespace {

// Where a window that must move to fit the work area goes: the nearest place that fits, and,
// where that would cover the spot it must leave clear, the nearest place beside the spot.
TEST(FormFit, AWindowMovedToFitLeavesItsSpotClearWhereThereIsRoom) {
    const TRect Area = Rect(0, 0, 900, 500);
    struct TCase {
        const char* Name;
        TRect Window, KeepClear;
        TPoint Want;
    };
    const TCase Cases[] = {
        {"it fits where asked: it stays, even over the spot",
         Bounds(100, 100, 240, 200),
         Bounds(150, 150, 60, 90),
         {100, 100}},
        {"below the screen, nothing to keep clear: moved up just enough",
         Bounds(400, 420, 240, 200),
         TRect{},
         {400, 300}},
        {"below the screen, moved up over its spot: beside it instead, the nearest side (right)",
         Bounds(420, 420, 240, 200),
         Bounds(450, 300, 60, 90),
         {514, 300}},
        {"off the right edge, over its spot: below it, nearer than its left",
         Bounds(800, 100, 240, 200),
         Bounds(700, 150, 60, 90),
         {660, 244}},
        {"off the right edge, over a spot with no room below: to its left",
         Bounds(800, 100, 240, 200),
         Bounds(700, 150, 60, 340),
         {456, 100}},
        {"moved up clear of a spot that lies higher: nearest fit already leaves it clear",
         Bounds(100, 420, 240, 200),
         Bounds(600, 10, 60, 90),
         {100, 300}},
        {"a spot too big to leave clear anywhere: the nearest fit",
         Bounds(100, 420, 240, 200),
         Rect(0, 0, 900, 500),
         {100, 300}},
        {"larger than the area: its corner", Bounds(50, 50, 1000, 600), TRect{}, {0, 0}},
    };
    for (const TCase& C : Cases) {
        const TPoint At = FittedPlace(Area, C.Window, C.KeepClear);
        EXPECT_EQ(At.X, C.Want.X) << C.Name;
        EXPECT_EQ(At.Y, C.Want.Y) << C.Name;
    }
}

}  // namespace

namespace {

// A window too wide for the screen that says how narrow it may be is made narrower, down to
// that, before it scrolls: its controls anchored to both sides take the difference.
TEST(FormFit, AWindowThatMayBeNarrowerIsMadeSoBeforeItScrolls) {
    const TRect Area = Screen->WorkAreaRect();
    TForm Form(nullptr);
    Form.SetBounds(Area.Left + 10, Area.Top + 10, Area.Width() + 200, 300);
    auto* Wide = new TPanel(&Form);
    Wide->SetParent(&Form);
    Wide->SetBounds(8, 8, Form.ClientWidth() - 16, 200);
    Wide->SetAnchors(akLeft | akTop | akRight);
    Form.SetMinSize(Area.Width() / 2, 0);
    Form.Show();
    ASSERT_TRUE(WaitUntil([&] { return Form.Showing(); }));
    EXPECT_LE(Form.Left() + Form.Width(), Area.Right) << "made no wider than the screen";
    EXPECT_LE(Form.ClientWidth(), Area.Width()) << "the client area scrolls instead of fitting";
    EXPECT_EQ(Wide->Left() + Wide->Width(), Form.ClientWidth() - 8) << "the anchored control takes the difference";
}

}  // namespace
