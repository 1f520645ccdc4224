// A read-only text box that the keyboard reaches shows that it has the focus, as a text box
// does in any desktop program, and lets the keyboard go on with Tab.

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <gtest/gtest.h>

#include "tests/unit/common/TestSupport.h"
#include "toolkit/Forms.h"
#include "toolkit/StdCtrls.h"
#include "toolkit/private/NativeWindow.h"

namespace {

QImage Look(TMemo* Memo) { return NativeWidget(Memo)->grab().toImage(); }

TEST(ReadOnlyMemo, ShowsTheFocusThatTabGivesItAndPassesTabOn) {
    TForm Form(nullptr);
    Form.SetBounds(20, 20, 300, 220);
    auto* Button = new TButton(&Form);
    Button->SetParent(&Form);
    Button->SetBounds(10, 10, 75, 25);
    auto* Memo = new TMemo(&Form);
    Memo->SetParent(&Form);
    Memo->SetBounds(10, 50, 200, 100);
    Memo->SetReadOnly(true);
    Memo->SetText("First line\nSecond line");
    Form.Show();
    ASSERT_TRUE(WaitUntil([&] { return Form.PaintedOnce(); }));
    Button->SetFocus();
    ASSERT_TRUE(WaitUntil([&] { return Button->Focused(); }));
    const QImage Unfocused = Look(Memo);

    KeyClick(NativeWidget(Button), Qt::Key_Tab);
    ASSERT_TRUE(WaitUntil([&] { return Memo->Focused(); })) << "Tab stops on the read-only text box";
    // A caret blinks, so it is looked for over more than one blink.
    EXPECT_TRUE(WaitUntil([&] { return Look(Memo) != Unfocused; }, 2500))
        << "the text box with the focus looks the same as without it";
    EXPECT_EQ(Memo->Text(), "First line\nSecond line");

    KeyClick(NativeWidget(Memo), Qt::Key_Tab);
    EXPECT_TRUE(WaitUntil([&] { return Button->Focused(); })) << "Tab leaves the text box for the next control";
    EXPECT_EQ(Memo->Text(), "First line\nSecond line") << "Tab is no text in a read-only box";
}

}  // namespace
