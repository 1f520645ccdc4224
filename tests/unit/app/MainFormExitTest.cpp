// "&Exit" chosen with the pointer ends the message loop. The application ends once per
// process, so this test is a program of its own and always runs.

#include <QCoreApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <gtest/gtest.h>

#include "tests/unit/app/MainWindowFixture.h"
#include "toolkit/Menus.h"
#include "toolkit/private/NativeMenu.h"

namespace {

TEST_F(TMainWindow, ExitClosesTheWindowAndEndsTheMessageLoop) {
    ASSERT_FALSE(Application->Terminated())
        << "the application ends once per process: this test runs in a process of its own";
    QMenuBar* Bar = NativeBar(MainForm->MainMenu1);
    auto* FileMenu = qobject_cast<QMenu*>(NativeContainer(MainForm->File1));
    ASSERT_NE(FileMenu, nullptr);
    bool Chosen = false;
    // The user's part runs inside the message loop that Run starts.
    QTimer User;
    User.setSingleShot(true);
    QObject::connect(&User, &QTimer::timeout, [&] {
        ASSERT_TRUE(WaitUntil([] { return MainForm->PaintedOnce(); }));
        QPoint File = Bar->actionGeometry(NativeAction(MainForm->File1)).center();
        MouseClick(Bar, File.x(), File.y());
        ASSERT_TRUE(WaitUntil([&] { return FileMenu->isVisible(); })) << "File opens its drop-down";
        QPoint Exit = FileMenu->actionGeometry(NativeAction(MainForm->Exit2)).center();
        MouseMove(FileMenu, Exit.x(), Exit.y());
        MouseClick(FileMenu, Exit.x(), Exit.y());
        Chosen = true;
    });
    User.start(0);
    QTimer Watchdog;
    Watchdog.setSingleShot(true);
    QObject::connect(&Watchdog, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    Watchdog.start(20000);

    Application->Run();
    Watchdog.stop();
    EXPECT_TRUE(Chosen);
    EXPECT_TRUE(Application->Terminated()) << "closing the main window terminates the application";
    EXPECT_FALSE(MainForm->Showing()) << "the main window is closed";
}

}  // namespace
