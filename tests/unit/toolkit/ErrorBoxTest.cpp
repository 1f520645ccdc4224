// An error raised in a handler that Qt reached goes to the standard error box (the error's
// text and an OK button), and the program goes on.

#include <QWidget>
#include <gtest/gtest.h>

#include "tests/unit/common/TestSupport.h"
#include "tests/unit/toolkit/ToolkitProbes.h"
#include "toolkit/StdCtrls.h"

namespace {

// Raise holds the throw back until the clicked handler calls it, and Text is what the box must
// then show.
struct TRaisedError {
    const char* Name;
    bool OnButton;  // a push button, else a windowless control
    std::function<void()> Raise;
    const char* Text;
};

// The rows cover the toolkit's own exception, a standard library one whose what() text is shown,
// and a thrown int, which carries no message and so must give the fixed text.
const TRaisedError RaisedErrors[] = {
    {"OurErrorOnAWindowlessControl", false, [] { throw EInvalidOperation("Board not found"); }, "Board not found"},
    {"OurErrorOnAButton", true, [] { throw EInvalidOperation("Board not found"); }, "Board not found"},
    {"LibraryErrorOnAButton", true, [] { throw std::runtime_error("vector too long"); }, "vector too long"},
    {"SomethingThatIsNoError", false, [] { throw 42; }, "Unknown error"},
};

class TErrorInAClick : public ::testing::TestWithParam<TRaisedError> {};

TEST_P(TErrorInAClick, ShowsTheStandardErrorBoxAndGoesOn) {
    const TRaisedError& C = GetParam();
    auto Form = ShownForm(200, 120);
    TControl* Target;
    QWidget* ClickOn;
    TPoint At;
    if (C.OnButton) {
        auto* Button = new TButton(Form.get());
        Button->SetParent(Form.get());
        Button->SetBounds(20, 20, 80, 30);
        ClickOn = WidgetOf(Button);
        At = {10, 10};
        Target = Button;
    } else {
        auto* Probe = new TProbe(Form.get(), "Probe", clRed);
        Probe->SetParent(Form.get());
        Probe->SetBounds(20, 20, 80, 30);
        // A windowless control has no widget to click, so the form's takes the click: 30,30 there
        // is 10,10 inside the probe placed at 20,20, the same spot as on the button.
        ClickOn = WidgetOf(Form.get());
        At = {30, 30};
        Target = Probe;
    }
    int Calls = 0;
    Target->OnClick = [&](TObject*) {
        // Counted before the throw, so that a run that ends in an error still counts.
        ++Calls;
        C.Raise();
    };
    ProcessEvents();

    TMessageBoxRecorder Boxes;
    MouseClick(ClickOn, At.X, At.Y);
    // Stops the test here when no box came, since the next lines read the first one.
    ASSERT_EQ(Boxes.Boxes.size(), 1u) << "one error, one box";
    EXPECT_EQ(Boxes.Boxes[0].Text, C.Text) << "the box shows the error's text";
    // The low four bits hold the button set; the mask drops the icon bits, such as MB_ICONERROR.
    EXPECT_EQ(Boxes.Boxes[0].Flags & 0xF, MB_OK) << "the box has just an OK button";

    MouseClick(ClickOn, At.X, At.Y);
    EXPECT_EQ(Calls, 2) << "the program goes on: the next click runs the handler again";
    EXPECT_EQ(Boxes.Boxes.size(), 2u);
    EXPECT_TRUE(Form->Showing()) << "the window stays";
}

INSTANTIATE_TEST_SUITE_P(Errors, TErrorInAClick, ::testing::ValuesIn(RaisedErrors),
                         [](const auto& Info) { return String(Info.param.Name); });

}  // namespace
