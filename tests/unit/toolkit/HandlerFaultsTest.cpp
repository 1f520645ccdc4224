// What a handler leaves behind: a flag set around it must come back when it throws, a
// native widget that outlives its control must call no one, the application must cut only
// its own connections, and an error raised while an error box is open must still be shown.

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <utility>

#include "setupctrls/TwoJumper.h"
#include "tests/unit/common/TestSupport.h"
#include "tests/unit/toolkit/ToolkitProbes.h"
#include "toolkit/ExtCtrls.h"
#include "toolkit/StdCtrls.h"
#include "toolkit/private/NativeWindow.h"

namespace {

// The outer size of the window on screen, as Qt has it.
TRect WindowBounds(TForm* Form) {
    const QRect R = NativeWidget(Form)->frameGeometry();
    return Bounds(R.x(), R.y(), R.width(), R.height());
}

TEST(HandlerThatThrows, LeavesTheFormInStepWithItsWindow) {
    auto Form = ShownForm(300, 200);
    auto* Child = new TPanel(Form.get());
    Child->SetParent(Form.get());
    Child->SetBounds(10, 10, 50, 50);
    Child->SetAnchors(akLeft | akTop | akRight | akBottom);
    bool Fail = true;
    Child->OnResize = [&](TObject*) {
        if (std::exchange(Fail, false)) throw EInvalidOperation("resize failed once");
    };
    TMessageBoxRecorder Boxes;
    QWidget* Frame = NativeWidget(Form.get());
    Frame->resize(Frame->width() + 40, Frame->height() + 40);
    ProcessEvents();
    ASSERT_EQ(Boxes.Boxes.size(), 1u) << "the error reaches the standard error box";

    Form->SetBounds(Form->Left(), Form->Top(), 500, 350);
    ProcessEvents();
    EXPECT_EQ(Form->BoundsRect(), WindowBounds(Form.get())) << "the form and its window agree on its size";
    EXPECT_EQ(WindowBounds(Form.get()).Width(), 500) << "a size set after the error reaches the window";
}

TEST(HandlerThatThrows, LeavesAlignmentWorking) {
    auto Form = ShownForm(300, 200);
    auto* Top = new TPanel(Form.get());
    Top->SetHeight(30);
    Top->SetAlign(alTop);
    Top->SetParent(Form.get());
    auto* Anchored = new TPanel(Form.get());
    Anchored->SetParent(Form.get());
    Anchored->SetBounds(10, 50, 50, 50);
    bool Fail = true;
    Anchored->OnResize = [&](TObject*) {
        if (std::exchange(Fail, false)) throw EInvalidOperation("resize failed once");
    };
    // Aligning places the bar, whose resize places the anchored panel, whose handler throws.
    Top->OnResize = [&](TObject*) { Anchored->SetWidth(Anchored->Width() + 1); };
    TMessageBoxRecorder Boxes;
    QWidget* Frame = NativeWidget(Form.get());
    Frame->resize(Frame->width() + 40, Frame->height());
    ProcessEvents();
    ASSERT_EQ(Boxes.Boxes.size(), 1u) << "the error reaches the standard error box";

    Frame->resize(Frame->width() + 60, Frame->height());
    ProcessEvents();
    EXPECT_EQ(Top->Width(), Form->ClientWidth()) << "the bar aligned to the top still spans the window";
}

// A form that handles the activation message itself, and may run code of its own there.
class TSelfFreeingForm : public TForm {
public:
    using TForm::TForm;
    std::function<void()> OnActivateMessage;
    void WndProc(TMessage& Message) override {
        if (Message.Msg == WM_ACTIVATE && Message.WParam != WA_INACTIVE && OnActivateMessage) {
            const std::function<void()> Run = OnActivateMessage;
            Run();
            return;
        }
        TForm::WndProc(Message);
    }
};

TEST(HandlerThatFrees, TheFormInItsActivationMessage) {
    auto Other = ShownForm(100, 80);
    auto* Form = new TSelfFreeingForm(nullptr);
    Form->SetBounds(60, 60, 200, 120);
    int Activations = 0;
    Form->OnActivate = [&](TObject*) { ++Activations; };
    bool Freed = false;
    Form->OnActivateMessage = [&] {
        Freed = true;
        delete Form;
    };
    Form->Show();
    ASSERT_TRUE(WaitUntil([&] { return Freed; })) << "the window was activated";
    EXPECT_EQ(Activations, 0) << "a form freed by its activation message hears no OnActivate";
    // What lives on still works.
    Other->BringToFront();
    EXPECT_TRUE(WaitUntil([&] { return Other->Active(); }));
}

// A jumper turned on its side takes its new size while it paints; the resize handler that
// runs then may free it in the middle of the paint.
TEST(HandlerThatFrees, AJumperThatResizesItselfWhilePainting) {
    auto Form = ShownForm(200, 100);
    auto* Jumper = new TTwoJumper(Form.get());
    Jumper->SetParent(Form.get());
    Jumper->SetBounds(10, 10, 40, 20);
    NativeClient(Form.get())->repaint();
    int Resized = 0;
    Jumper->OnResize = [&](TObject* Sender) {
        ++Resized;
        delete Sender;
    };
    Jumper->SetOrientation(otLeft);
    NativeClient(Form.get())->repaint();
    EXPECT_EQ(Resized, 1) << "the jumper took its new size while painting";
    auto* Witness = new TProbe(Form.get(), "Witness", clRed);
    Witness->SetParent(Form.get());
    Witness->SetBounds(100, 10, 30, 30);
    NativeClient(Form.get())->repaint();
    EXPECT_EQ(SurfacePixel(Form.get(), 110, 20), clRed) << "the window still paints what lives on";
}

// A button freed by its own click keeps its widget until the click's event is over; the
// widget's click signal may fire once more meanwhile, and must reach no one.
TEST(NativeSignal, OfAWidgetThatOutlivesItsButtonReachesNoOne) {
    auto Form = ShownForm(200, 100);
    auto* Button = new TButton(Form.get());
    Button->SetParent(Form.get());
    Button->SetBounds(10, 10, 80, 30);
    auto* Widget = static_cast<QPushButton*>(NativeWidget(Button));
    int Clicks = 0;
    Button->OnClick = [&](TObject* Sender) {
        ++Clicks;
        delete Sender;
        // Still inside the first click: the widget lives on until that is over.
        Widget->click();
    };
    MouseClick(Widget, 5, 5);
    ProcessEvents();
    EXPECT_EQ(Clicks, 1) << "the second signal came after the button had gone";
}

TEST(NativeSignal, TheApplicationCutsOnlyItsOwnConnections) {
    QAbstractEventDispatcher* Dispatcher = QAbstractEventDispatcher::instance();
    QObject Listener;
    int Heard = 0;
    QObject::connect(Dispatcher, &QAbstractEventDispatcher::aboutToBlock, &Listener, [&] { ++Heard; });
    delete new TApplication();
    Heard = 0;
    QTimer::singleShot(10, [] {});
    QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    EXPECT_GT(Heard, 0) << "another listener of the dispatcher still hears it";
}

// The answerer plays the open box: what it raises happens while the box is open.
struct TBoxScript {
    std::vector<String> Shown;
    TMessageBoxAnswerer Saved = Application->MessageBoxAnswerer;
    explicit TBoxScript(std::function<void(const String& Text)> WhileOpen) {
        Application->MessageBoxAnswerer = [this, WhileOpen](const String& Text, const String&, unsigned) {
            Shown.push_back(Text);
            WhileOpen(Text);
            return IDOK;
        };
    }
    ~TBoxScript() { Application->MessageBoxAnswerer = Saved; }
};

void Raise(const char* Text) { Application->HandleException(EInvalidOperation(Text)); }

TEST(ErrorBox, AnErrorRaisedWhileABoxIsOpenIsShownWhenItCloses) {
    TBoxScript Boxes([](const String& Text) {
        if (Text != "first") return;
        Raise("second");
        Raise("third");
    });
    Raise("first");
    EXPECT_EQ(Boxes.Shown, (std::vector<String>{"first", "second", "third"})) << "each error, one box after another";
}

TEST(ErrorBox, AnErrorThatRepeatsWhileItsBoxIsOpenIsShownOnce) {
    TBoxScript Boxes([](const String& Text) {
        if (Text != "tick failed") return;
        // A timer that fails at every tick while the box waits for the user.
        for (int Tick = 0; Tick < 5; ++Tick) Raise("tick failed");
        Raise("other");
        Raise("other");
    });
    Raise("tick failed");
    EXPECT_EQ(Boxes.Shown, (std::vector<String>{"tick failed", "other"})) << "no storm of boxes";

    Raise("tick failed");
    EXPECT_EQ(Boxes.Shown.size(), 4u) << "once closed, the same error is shown again (with the one it brings)";
}

}  // namespace
