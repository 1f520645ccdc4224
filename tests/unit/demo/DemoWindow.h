#pragma once
// The demonstration's main window on the simulated driver, as the application hands it its
// first idle moment, with the help dialog that the first tick shows hidden again.

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QWidget>

#include "examples/demo/DemoForm.h"
#include "setupctrls/SetupCtrls.h"
#include "tests/unit/common/TestSupport.h"
#include "toolkit/Menus.h"
#include "toolkit/MessageWindow.h"

class TDemoWindow : public ::testing::Test {
protected:
    TDemoForm* Form = nullptr;
    // Each test's own home and configuration folder: the choices one test makes are not
    // the next one's start.
    QTemporaryDir Home;

    void SetUp() override {
        UseOwnHome();
        StartDemo();
    }

    // HOME and XDG_CONFIG_HOME in this test's own folder.
    void UseOwnHome() {
        ASSERT_TRUE(Home.isValid());
        qputenv("HOME", Home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (Home.path() + "/.config").toUtf8());
    }

    // The demonstration's window, made, shown and set up; again after CloseDemo, as a new run.
    void StartDemo() {
        Application->CreateForm(Form);
        Form->Show();
        ASSERT_TRUE(WaitUntil([&] { return Form->PaintedOnce() && Form->Menu()->Items()->Count() == 5; }))
            << "the highlights make their menus at their first paint";
        Form->SetSup->Setup();
        Tick();  // the first tick shows the help dialog
        Form->SetSup->HelpForm->Hide();
    }
    void TearDown() override { CloseDemo(); }

    void CloseDemo() {
        delete Form;
        Form = nullptr;
        ProcessEvents();
    }

    // The file that keeps the demonstration's choices.
    QString ChoicesFile() const { return Home.path() + "/.config/kestrel16a-settings-demo.ini"; }

    // One tick of the supporter's timer, as the system delivers it: only while it runs.
    void Tick() {
        if (TimerRuns()) LateTick();
    }
    // A tick that was already on its way when the timer stopped, delivered all the same.
    void LateTick() { Form->SetSup->WindowHandle()->Perform(WM_TIMER, 1, 0); }
    bool TimerRuns() const { return Form->SetSup->WindowHandle()->TimerActive(1); }

    // Opens a highlight's popup the way a user does: the pointer onto it, then a click.
    TPopupForm* OpenPopup(const char* HighlightName) {
        auto* H = dynamic_cast<TBoardHighlight*>(Form->FindComponent(HighlightName));
        EXPECT_NE(H, nullptr);
        if (!H) return nullptr;
        QWidget* Board = WidgetOf(Form->BoardImage1);
        MouseMove(Board, H->Left() + H->Width() / 2, H->Top() + H->Height() / 2);
        MouseClick(Board, H->Left() + H->Width() / 2, H->Top() + H->Height() / 2);
        EXPECT_NE(H->PopupDialog(), nullptr);
        EXPECT_TRUE(H->PopupPermanent());
        return H->PopupDialog();
    }
};
