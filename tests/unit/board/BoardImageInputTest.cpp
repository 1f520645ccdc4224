// The board image's input: dragging it with the mouse when it is not centred, and the
// WM_SHOWFIRSTPOPUP demonstration of its First control.

#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include "tests/unit/board/BoardFixtures.h"
#include "tests/unit/common/TestSupport.h"

namespace {

// The drag loop handles messages inside the press handler, so the rest of a drag has to be
// under way before the press: each step runs from a timer, the next one queued by the last.
void Then(std::vector<std::function<void()>> Steps, size_t I = 0) {
    if (I == Steps.size()) return;
    QTimer::singleShot(10, [Steps, I] {
        Steps[I]();
        Then(Steps, I + 1);
    });
}

// A board at 100, 50 on a shown form of 500 x 400.
class BoardImageDrag : public ::testing::Test {
protected:
    enum TPlacement { CentredOnTheForm, WherePlaced };
    // Paints the board, centred on the form or left where it was placed, and waits until it
    // rests.
    void PaintBoard(TPlacement Placement) {
        if (Placement == WherePlaced) Board->SetCenterOnForm(false);
        ASSERT_TRUE(WaitForPaint(Board, 0));
        Settle(Board);
    }

    std::unique_ptr<TForm> Form = ShownForm(500, 400);
    TCountingBoard* Board = NewBoard(Form.get(), 100, 50);
    QWidget* Client = WidgetOf(Form.get());
};

TEST_F(BoardImageDrag, FollowsThePointerWhenNotCentred) {
    ASSERT_NO_FATAL_FAILURE(PaintBoard(WherePlaced));
    ASSERT_EQ(Board->BoundsRect(), Bounds(100, 50, 300, 186));
    QWidget* Own = WidgetOf(Board);

    // Grab 20, 20 into the board (client 120, 70), move by 5, 2 then to 10, -5 and let go.
    const QPoint Last = Client->mapToGlobal(QPoint(130, 65));
    TCursor During = crDefault;
    bool Released = false;
    Then({
        [&] { MouseMove(Client, 125, 72); },
        [&] {
            MouseMove(Client, 130, 65);
            During = Board->Cursor();
        },
        [&] {
            QPoint At = Own->mapFromGlobal(Last);
            MouseRelease(Own, At.x(), At.y());
            Released = true;
        },
    });
    MousePress(Own, 20, 20);

    EXPECT_TRUE(Released) << "the press handler returns once the button is released";
    EXPECT_EQ(Board->Left(), 110) << "the board follows the pointer, keeping the grab offset";
    EXPECT_EQ(Board->Top(), 45);
    EXPECT_EQ(During, crHandPoint) << "the hand pointer shows while dragging";
    EXPECT_EQ(Board->Cursor(), crDefault) << "the default pointer comes back on release";
    EXPECT_EQ(Board->DesignedL, 100) << "dragging leaves the stored place alone";
    EXPECT_EQ(Board->DesignedT, 50);
}

TEST_F(BoardImageDrag, ABoardFreedWhileDraggedEndsTheDrag) {
    ASSERT_NO_FATAL_FAILURE(PaintBoard(WherePlaced));
    bool Freed = false;
    // A handler that runs during the drag (here a timer) frees the board.
    Then({
        [&] { MouseMove(Client, 125, 72); },
        [&] {
            delete Board;
            Freed = true;
        },
    });
    MousePress(WidgetOf(Board), 20, 20);
    EXPECT_TRUE(Freed) << "the press handler returns once the board is gone";
    EXPECT_EQ(Form->ControlCount(), 0);
    MouseRelease(Client, 130, 65);
}

TEST_F(BoardImageDrag, PressWhileCentredChangesNothing) {
    ASSERT_NO_FATAL_FAILURE(PaintBoard(CentredOnTheForm));
    const TRect Centred = Board->BoundsRect();
    QWidget* Own = WidgetOf(Board);

    bool Released = false;
    Then({
        [&] { MouseMove(Client, Centred.Left + 30, Centred.Top + 25); },
        [&] {
            MouseRelease(Own, 30, 25);
            Released = true;
        },
    });
    MousePress(Own, 20, 20);
    EXPECT_FALSE(Released) << "a press on a centred board returns at once";
    EXPECT_EQ(Board->Cursor(), crDefault);
    ASSERT_TRUE(WaitUntil([&] { return Released; }));
    Settle(Board);
    EXPECT_EQ(Board->BoundsRect(), Centred) << "a centred board does not move with the pointer";
}

// Records the messages, with their first parameter, and the clicks that reach it.
class TRecorder : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;
    void WndProc(TMessage& Message) override {
        if (Message.Msg == CM_MOUSEENTER) Log.push_back("entered " + std::to_string(Message.WParam));
        else if (Message.Msg == CM_MOUSELEAVE) Log.push_back("left " + std::to_string(Message.WParam));
        TGraphicControl::WndProc(Message);
    }
    void Click() override {
        Log.push_back("click");
        TGraphicControl::Click();
    }
    std::vector<String> Log;
};

TEST(BoardImage, ShowFirstPopupWithoutFirstDoesNothing) {
    auto Form = ShownForm(500, 400);
    TCountingBoard* Board = NewBoard(Form.get(), 10, 10);
    auto* Child = new TRecorder(Form.get());
    Child->SetParent(Board);
    TMessageBoxRecorder Boxes;
    EXPECT_EQ(Board->Perform(WM_SHOWFIRSTPOPUP, 0, 0), 0);
    EXPECT_TRUE(Child->Log.empty()) << "no First, nobody is shown";
    EXPECT_TRUE(Boxes.Boxes.empty());
}

TEST(BoardImage, ShowFirstPopupEntersClicksAndLeavesFirst) {
    auto Form = ShownForm(500, 400);
    TCountingBoard* Board = NewBoard(Form.get(), 10, 10);
    auto* First = new TRecorder(Form.get());
    First->SetParent(Board);
    int OnClicks = 0;
    First->OnClick = [&](TObject*) { ++OnClicks; };
    Board->SetFirst(First);

    Board->Perform(WM_SHOWFIRSTPOPUP, 0, 0);
    EXPECT_EQ(First->Log, (std::vector<String>{"entered 0", "click", "left 0"}))
        << "First gets pointer-entered, its click and pointer-left, in that order, with the forwarded mark 0";
    EXPECT_EQ(OnClicks, 1) << "the click raises OnClick";
}

}  // namespace
