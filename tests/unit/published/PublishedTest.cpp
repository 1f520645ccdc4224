// One stored layout that names every published property and event of the board image, the
// highlight, the radio panel, the jumper and the setup supporter (published.layout): it
// loads, and each property has its ordinary effect, reached through the real event path.

#include <QApplication>
#include <QCursor>
#include <QHelpEvent>
#include <QMenu>
#include <QTest>
#include <QWindow>
#include <QToolTip>
#include <QWidget>
#include <gtest/gtest.h>

#include <set>

#include "setupctrls/SetupCtrls.h"
#include "tests/unit/common/TestSupport.h"
#include "toolkit/StdCtrls.h"
#include "toolkit/Menus.h"
#include "toolkit/MessageWindow.h"
#include "toolkit/private/NativeWindow.h"
#include "toolkit/private/NativeMenu.h"

namespace {

// The layout's root: each handler the layout names writes its name into Log.
class TPublishedForm : public TForm {
public:
    explicit TPublishedForm(TComponent* AOwner) : TForm(AOwner) {}
    String ClassName() const override { return "TPublishedForm"; }

    // The name alone picks the handler's type: the suffix tests come first, so SpotMouseDown,
    // JumperMouseUp and the like share one lambda, then the exact names. The std::any has to hold
    // the very type the event is declared with. A name that matches nothing gives an empty
    // std::any.
    std::any FindEventHandler(const String& Name) override {
        // Name is copied into the lambda because it arrives as a reference and the handler runs
        // long after this call. The form is held by pointer, so a handler must not run once the
        // form is gone.
        auto Note = [this, Name] { Log.push_back(Name); };
        if (Name.ends_with("MouseDown") || Name.ends_with("MouseUp"))
            return TMouseEvent([Note](TObject*, TMouseButton, TShiftState, int, int) { Note(); });
        if (Name.ends_with("MouseMove")) return TMouseMoveEvent([Note](TObject*, TShiftState, int, int) { Note(); });
        // The limit is read when the event runs, not when it is bound. W is left alone: a refusal
        // goes through Resize only.
        if (Name == "PanelCanResize")
            return TCanResizeEvent([this, Note](TObject*, int& W, int&, bool& Resize) {
                Note();
                if (W > WidestPanel) Resize = false;
            });
        if (Name == "PanelConstrainedResize")
            return TConstrainedResizeEvent([this, Note](TObject*, int&, int&, int&, int& MaxHeight) {
                Note();
                MaxHeight = TallestPanel;
            });
        // The comma operator notes the call first, then yields the text, for instance "Card 2" for
        // card 2.
        if (Name == "SupGetCardString")
            return TPCIEvent([Note](TObject*, int32_t Card) { return Note(), "Card " + std::to_string(Card); });
        // The fixed text returned here turns up again in the supporter's list, where the last test
        // looks for it.
        if (Name == "SupGetCalibString")
            return TCalibEvent([Note](TObject*, uint8_t, bool& ItsAllBad) {
                Note();
                ItsAllBad = false;
                return String("1.0 V");
            });
        // Events that take the sender alone. A further handler of this kind in the layout must be
        // added here, or its name falls through to the empty result below.
        static const std::set<String> Notified = {
            "BoardClick",          "BoardDblClick",     "SpotClick",  "PanelActivate", "PanelClick",
            "PanelDblClick",       "PanelDeactivate",   "PanelEnter", "PanelExit",     "PanelRadioChange",
            "PanelResize",         "JumperClick",       "PopupShown", "TellClick",     "SupBeginCalib",
            "SupStartButtonClick", "SupStopButtonClick"};
        if (Notified.count(Name)) return TNotifyEvent([Note](TObject*) { Note(); });
        return {};
    }

    // Tells only that the name was noted since the log was last cleared, not how often or in what
    // order. Tests therefore clear the log just before the action they check.
    bool Logged(const String& Name) const { return std::find(Log.begin(), Log.end(), Name) != Log.end(); }

    std::vector<String> Log;
    int WidestPanel = 500;   // PanelCanResize refuses a wider panel
    int TallestPanel = 150;  // PanelConstrainedResize's maximum height
};

// Press, release, the second press that Qt reports as a double click, release.
void DoubleClick(QWidget* Widget, int X, int Y) {
    MouseClick(Widget, X, Y);
    QTest::mouseDClick(Widget, Qt::LeftButton, Qt::NoModifier, QPoint(X, Y));
    MouseRelease(Widget, X, Y);
}

// Each test gets a fresh form loaded from the same layout, so sizes, the log and open popups don't
// carry over from one test to the next.
class Published : public ::testing::Test {
protected:
    void SetUp() override {
        // The layout puts a label on the panel too.
        RegisterComponentClass<TLabel>("TLabel");
        // The pointer starts outside every window, so that nothing opens before a test asks.
        QCursor::setPos(10, 790);
        // Lets the pointer's move be handled while the form does not exist yet, so that it can't
        // count as a move over the form.
        ProcessEvents();
        Application->CreateForm(Form);
        ASSERT_EQ(Application->MainForm(), Form);
        Form->LoadLayout("published.layout");
        Board = Find<TBoardImage>("BoardImage1");
        Spot = Find<TBoardHighlight>("Spot1");
        Panel = Find<TRadioPanel>("SpotPanel");
        Jumper1 = Find<TTwoJumper>("Jumper1");
        Jumper2 = Find<TTwoJumper>("Jumper2");
        Label = Find<TLabel>("SpotLabel");
        Menu = Find<TPopupMenu>("PopupMenu1");
        Sup = Find<TSetupSupporter>("SetSup");
        // Find gives null for a missing name as well as for a wrong class. A fatal failure in
        // SetUp makes gtest skip the test's body, so the tests use these pointers unchecked;
        // TearDown still runs.
        ASSERT_TRUE(Board && Spot && Panel && Jumper1 && Jumper2 && Label && Menu && Sup);
    }
    // The order matters: the idle handler and any open popup go first, since they may still refer
    // to the form, then the form itself. The last call handles what the deletion left in the event
    // queue before the next test begins.
    void TearDown() override {
        Application->OnIdle = nullptr;
        // A test that stops early, such as the context-menu one, can leave its menu open.
        if (QWidget* Open = QApplication::activePopupWidget()) Open->close();
        delete Form;
        ProcessEvents();
    }

    template <class T>
    T* Find(const char* Name) {
        return dynamic_cast<T*>(Form->FindComponent(Name));
    }

    // An ASSERT in a helper returns from the helper only: the test is marked as failed but goes on
    // after the call.
    void ShowForm() {
        Form->Show();
        ASSERT_TRUE(WaitUntil([&] { return Form->PaintedOnce() && Spot->Menu(); }))
            << "the board and its highlight paint";
    }
    // In the board's coordinates, as a control's Left and Top count from its parent. The point can
    // thus be passed to the board's widget as it is.
    QPoint SpotCentre() const { return QPoint(Spot->Left() + Spot->Width() / 2, Spot->Top() + Spot->Height() / 2); }
    // The pointer onto the highlight: its popup opens, with the panel in it.
    TPopupForm* OpenPopup() {
        // The popup is looked up after the move, since the move is what opens it. It may be null,
        // and the check below does not stop the test, so callers assert on the result before they
        // rely on it.
        MouseMove(WidgetOf(Board), SpotCentre().x(), SpotCentre().y());
        TPopupForm* Popup = Spot->PopupDialog();
        EXPECT_TRUE(Popup && WaitUntil([&] { return Popup->Active(); })) << "the popup opens and becomes active";
        return Popup;
    }
    QImage PanelImage() const { return NativeWidget(Panel)->grab().toImage(); }

    // TearDown deletes the form alone. The pointers below are looked up in it by name and must not
    // be deleted separately.
    TPublishedForm* Form = nullptr;
    TBoardImage* Board = nullptr;
    TBoardHighlight* Spot = nullptr;
    TRadioPanel* Panel = nullptr;
    TTwoJumper* Jumper1 = nullptr;
    TTwoJumper* Jumper2 = nullptr;
    TLabel* Label = nullptr;
    TPopupMenu* Menu = nullptr;
    TSetupSupporter* Sup = nullptr;
};

TEST_F(Published, EveryPropertyIsReadAndKept) {
    EXPECT_EQ(Board->First(), Spot);
    EXPECT_EQ(Board->PopupMenu(), Menu);
    // The four numbers are minimum width, minimum height, maximum width and maximum height, as the
    // next test shows: 50 by 50 becomes 100 by 80, and 1000 by 1000 becomes 400 by 300.
    EXPECT_EQ(Board->Constraints(), (TSizeConstraints{100, 80, 400, 300}));
    EXPECT_EQ(Spot->RadioPanel(), Panel);
    EXPECT_EQ(Panel->BevelWidth(), 2);
    EXPECT_EQ(Panel->BorderWidth(), 3);
    EXPECT_EQ(Panel->BorderStyle(), pbsSingle);
    EXPECT_EQ(Panel->BiDiMode(), bdRightToLeft);
    EXPECT_FALSE(Panel->Ctl3D()) << "kept, though it changes nothing here";
    EXPECT_FALSE(Panel->ParentCtl3D());
    EXPECT_FALSE(Panel->FullRepaint());
    EXPECT_TRUE(Panel->TabStop());
    EXPECT_EQ(Panel->MemoHeight(), 60);
    EXPECT_EQ(Jumper1->Constraints(), (TSizeConstraints{10, 10, 60, 40}));
    EXPECT_EQ(Sup->Channels(), 4);
    EXPECT_TRUE(Sup->OnGetCardString && Sup->OnGetCalibString) << "the supporter's value-returning events bind";
}

TEST_F(Published, SizeConstraintsHold) {
    Board->SetAutoSize(false);  // else the picture decides the size
    Board->SetBounds(Board->Left(), Board->Top(), 50, 50);
    EXPECT_EQ(Board->Width(), 100);
    EXPECT_EQ(Board->Height(), 80);
    Board->SetBounds(Board->Left(), Board->Top(), 1000, 1000);
    EXPECT_EQ(Board->Width(), 400);
    EXPECT_EQ(Board->Height(), 300);
    // Both ends of the highlight's range are tried: 200 is cut to its maximum width of 80, and a
    // height of 5 is raised to its minimum of 20.
    Spot->SetWidth(200);
    EXPECT_EQ(Spot->Width(), 80);
    Spot->SetHeight(5);
    EXPECT_EQ(Spot->Height(), 20);
    Jumper1->SetWidth(100);
    EXPECT_EQ(Jumper1->Width(), 60);
    Panel->SetWidth(100);
    EXPECT_EQ(Panel->Width(), 200);
}

TEST_F(Published, CanResizeAndConstrainedResizeDecideTheSize) {
    Form->Log.clear();
    // 600 exceeds WidestPanel, 500, so the handler clears Resize. The panel keeps its 260 from the
    // layout; the width is not trimmed to 500.
    Panel->SetWidth(600);
    EXPECT_EQ(Panel->Width(), 260) << "OnCanResize refused the width";
    EXPECT_TRUE(Form->Logged("PanelCanResize"));
    // The handler sets the maximum to TallestPanel, so 400 ends as 150: here the request is
    // trimmed, not refused. The refused width changed nothing, so the PanelResize checked below
    // belongs to this step.
    Panel->SetHeight(400);
    EXPECT_EQ(Panel->Height(), 150) << "OnConstrainedResize lowered the maximum height";
    EXPECT_TRUE(Form->Logged("PanelConstrainedResize"));
    EXPECT_TRUE(Form->Logged("PanelResize")) << "OnResize follows a real change of size";
}

TEST_F(Published, HintsShowAsTooltips) {
    ShowForm();
    QWidget* Surface = WidgetOf(Board);
    // Sends the tooltip event directly, so no hover delay has to pass. The "(none)" result tells a
    // tooltip that did not appear from one with an empty text.
    auto TipAt = [&](QPoint P) {
        QHelpEvent Help(QEvent::ToolTip, P, Surface->mapToGlobal(P));
        QApplication::sendEvent(Surface, &Help);
        return QToolTip::isVisible() ? QToolTip::text().toStdString() : String("(none)");
    };
    EXPECT_EQ(TipAt(SpotCentre()), "A jumper block") << "the highlight's own hint";
    EXPECT_EQ(TipAt(QPoint(3, 3)), "The card seen from above") << "the board's hint, its short part";
}

TEST_F(Published, ARightClickOpensTheContextMenu) {
    ShowForm();
    QWidget* Surface = WidgetOf(Board);
    Form->Log.clear();
    // Through the window, as the window system delivers it: Qt turns the press into a
    // context-menu event for the widget under the pointer.
    QTest::mouseClick(Surface->window()->windowHandle(), Qt::RightButton, Qt::NoModifier,
                      Surface->mapTo(Surface->window(), SpotCentre()));
    ASSERT_TRUE(WaitUntil([&] { return Menu->IsOpen(); })) << "a right click on the highlight opens its board's menu";
    EXPECT_EQ(Menu->PopupComponent(), Spot) << "the highlight has no menu of its own: its parent's serves";
    EXPECT_TRUE(Form->Logged("PopupShown"));
    EXPECT_TRUE(Form->Logged("SpotMouseDown")) << "the right button reaches OnMouseDown too";

    // The menu is a popup window of its own, so the click on the entry goes to it and not to the
    // board. The entry's place is asked of the menu, in the menu's own coordinates.
    auto* Open = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(Open, nullptr);
    QTest::mouseClick(Open, Qt::LeftButton, Qt::NoModifier,
                      Open->actionGeometry(NativeAction(Find<TMenuItem>("Tell1"))).center());
    EXPECT_TRUE(WaitUntil([&] { return Form->Logged("TellClick"); })) << "choosing the entry runs its event";
}

TEST_F(Published, BevelsAndBorderFrameThePanel) {
    ShowForm();
    ASSERT_TRUE(OpenPopup());
    const QImage Image = PanelImage();
    // Turns Qt's pixel into the toolkit's colour value, so that it compares with the cl constants.
    auto At = [&](int X, int Y) {
        QRgb V = Image.pixel(X, Y);
        return RGB(qRed(V), qGreen(V), qBlue(V));
    };
    const int R = Image.width() - 1, B = Image.height() - 1;
    // From the corner inwards along the diagonal: pixel 0 is the border, 1 and 2 the outer bevel,
    // 3 to 5 the frame, 6 and 7 the inner bevel. That is 1 + 2 + 3 + 2 = 8 pixels, so the face
    // starts at 8.
    EXPECT_EQ(At(0, 0), clBlack) << "the single border";
    EXPECT_EQ(At(R, B), clBlack);
    EXPECT_EQ(At(1, 1), clWhite) << "the raised outer bevel, 2 pixels wide";
    EXPECT_EQ(At(2, 2), clWhite);
    EXPECT_EQ(At(R - 2, B - 2), clGray);
    EXPECT_EQ(At(3, 3), clSilver) << "the 3-pixel frame in the panel's colour";
    EXPECT_EQ(At(5, 5), clSilver);
    EXPECT_EQ(At(6, 6), clGray) << "the lowered inner bevel";
    EXPECT_EQ(At(7, 7), clGray);
    EXPECT_EQ(At(8, 8), clSilver) << "the face inside";
}

TEST_F(Published, RightToLeftMirrorsTheAlignmentOfWhatTheParentHolds) {
    ShowForm();
    ASSERT_TRUE(OpenPopup());
    const QImage Image = PanelImage();
    // Counts dark pixels in the label's rows, from From up to but not including To. The limit of
    // 100 leaves out the silver face (192) and the gray bevels (128) and keeps the black of the
    // letters.
    auto Ink = [&](int From, int To) {
        int N = 0;
        for (int Y = Label->Top(); Y < Label->Top() + Label->Height(); ++Y)
            for (int X = From; X < To; ++X) N += qGray(Image.pixel(X, Y)) < 100;
        return N;
    };
    const int Middle = Label->Left() + Label->Width() / 2;
    // No ink in the left half and some in the right shows the shift only while the caption is
    // narrower than half the label.
    EXPECT_EQ(Ink(Label->Left(), Middle), 0) << "a left-justified label follows its parent's right-to-left mode";
    EXPECT_GT(Ink(Middle, Label->Left() + Label->Width()), 0);
}

TEST_F(Published, TheKeyboardEntersAndLeavesATabStop) {
    ShowForm();
    Form->Log.clear();
    TPopupForm* Popup = OpenPopup();
    ASSERT_TRUE(Popup);
    EXPECT_TRUE(Form->Logged("PanelActivate"))
        << "the popup's activation runs the panel's OnActivate" << ::testing::PrintToString(Form->Log);
    ASSERT_TRUE(WaitUntil([&] { return Panel->Focused(); })) << "the popup gives its panel the keyboard";
    EXPECT_TRUE(Form->Logged("PanelEnter"));

    // The focused widget is asked for anew before each key, because the key before has moved the
    // focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_FALSE(Panel->Focused());
    EXPECT_TRUE(Form->Logged("PanelExit")) << "Tab leaves the panel";
    // Without this the PanelEnter from the popup's opening would satisfy the check after
    // Shift+Tab.
    Form->Log.clear();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(Panel->Focused()) << "a tab stop is reached with Shift+Tab";
    EXPECT_TRUE(Form->Logged("PanelEnter"));

    Popup->Close();
    EXPECT_TRUE(WaitUntil([&] { return Form->Logged("PanelDeactivate"); }));
}

TEST_F(Published, PointerEventsReachEachComponent) {
    ShowForm();
    QWidget* Surface = WidgetOf(Board);
    // Cleared once for the whole test: the names differ by their prefix, so the highlight, jumper,
    // panel and board checks can't be met by one another's entries.
    Form->Log.clear();
    MouseMove(Surface, SpotCentre().x(), SpotCentre().y());
    MouseClick(Surface, SpotCentre().x(), SpotCentre().y());
    for (const char* Name : {"SpotMouseMove", "SpotMouseDown", "SpotMouseUp", "SpotClick"})
        EXPECT_TRUE(Form->Logged(Name)) << Name << " in " << ::testing::PrintToString(Form->Log);

    QWidget* PanelSurface = WidgetOf(Panel);
    // The jumper is reached through the panel's widget, at its place in the panel. Its minimum
    // size is 10 by 10, so an offset of 5 lies within it.
    MouseClick(PanelSurface, Jumper1->Left() + 5, Jumper1->Top() + 5);
    for (const char* Name : {"JumperMouseDown", "JumperMouseUp", "JumperClick", "PanelRadioChange"})
        EXPECT_TRUE(Form->Logged(Name)) << Name << " in " << ::testing::PrintToString(Form->Log);
    EXPECT_TRUE(Jumper1->Closed());
    EXPECT_FALSE(Jumper2->Closed()) << "the jumpers form a radio group";

    // The point must hit the bare panel: over a jumper or the label the event would not be the
    // panel's own.
    DoubleClick(PanelSurface, Panel->Width() - 20, 20);
    for (const char* Name : {"PanelMouseDown", "PanelMouseUp", "PanelClick", "PanelDblClick"})
        EXPECT_TRUE(Form->Logged(Name)) << Name << " in " << ::testing::PrintToString(Form->Log);

    MouseMove(Surface, 3, 3);
    DoubleClick(Surface, 3, 3);
    for (const char* Name : {"BoardMouseMove", "BoardMouseDown", "BoardMouseUp", "BoardClick", "BoardDblClick"})
        EXPECT_TRUE(Form->Logged(Name)) << Name << " in " << ::testing::PrintToString(Form->Log);
}

TEST_F(Published, TheBoardsFirstIsShownOnRequest) {
    ShowForm();
    // No pointer is involved: the message alone makes the board show the highlight that its First
    // names.
    Board->Perform(WM_SHOWFIRSTPOPUP, 0, 0);
    ASSERT_NE(Spot->PopupDialog(), nullptr);
    EXPECT_TRUE(Spot->PopupDialog()->Showing());
    EXPECT_TRUE(Spot->PopupPermanent());
}

TEST_F(Published, TheSupportersEventsAreBoundFromTheLayout) {
    ShowForm();
    Sup->Setup();
    EXPECT_TRUE(Form->Logged("SupGetCardString")) << "the card list asks the layout's handler";
    ASSERT_NE(Sup->PCIForm, nullptr);
    EXPECT_EQ(Sup->HeaderLabel->Caption(), "Kestrel-16B Series Settings Program") << "UseCardNameB and bSeries";

    // The form owns these three, so they go with it in TearDown.
    TListBox* List = new TListBox(Form);
    TButton* Button = new TButton(Form);
    TLabel* Error = new TLabel(Form);
    for (TControl* C : std::initializer_list<TControl*>{List, Button, Error}) C->SetParent(Form);
    Button->SetBounds(10, 300, 75, 25);
    Sup->Log(1, List, Button, Error);
    QTest::mouseClick(NativeWidget(Button), Qt::LeftButton);
    EXPECT_TRUE(Form->Logged("SupStartButtonClick")) << "Log gave the button the layout's start handler";

    // The timer's ticks are delivered by hand, so the test need not wait for real time. Two are
    // needed, as the first is spent on the help dialog.
    Sup->StartCalib(nullptr);
    Sup->WindowHandle()->Perform(WM_TIMER, 1, 0);  // the first tick shows the help dialog
    Sup->WindowHandle()->Perform(WM_TIMER, 1, 0);  // then a pass
    EXPECT_TRUE(Form->Logged("SupBeginCalib"));
    EXPECT_TRUE(Form->Logged("SupGetCalibString"));
    // The row joins the channel's name and the handler's text with a tab.
    EXPECT_EQ(List->Items(3), "Channel 3\t1.0 V");
    // The same button as before: while the calibration runs, a click on it reaches the stop
    // handler instead of the start handler.
    QTest::mouseClick(NativeWidget(Button), Qt::LeftButton);
    EXPECT_TRUE(Form->Logged("SupStopButtonClick"));
}

}  // namespace
