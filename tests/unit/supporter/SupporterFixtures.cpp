/*
 * Builds a complete main window with its menu and supporter, and drives it with real events so
 * that tests can follow setup as it happens in a running program. The constructor only prepares
 * the supporter; a test then either calls Setup itself or has StartLikeTheUtility connect the idle
 * event and waits with WaitThroughIdle. The form owns the menu, its items and the supporter, so
 * deleting it frees them all.
 */
#include "tests/unit/supporter/SupporterFixtures.h"

#include <QElapsedTimer>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <fstream>
#include <gtest/gtest.h>

#include "toolkit/Application.h"
#include "toolkit/Menus.h"
#include "toolkit/private/NativeWindow.h"

TMainWindow::TMainWindow(const String& FileCaption) {
    Application->CreateForm(Form);
    // The form becomes the main form only if the application has none yet. ADD_FAILURE is used
    // because GoogleTest's ASSERT macros can't be used in a constructor.
    if (Application->MainForm() != Form) ADD_FAILURE() << "another test left its main window behind";
    Form->SetCaption("Setup");
    Form->SetClientSize(640, 480);
    Menu = new TMainMenu(Form);
    File = new TMenuItem(Form);
    File->SetCaption(FileCaption);
    Menu->Items()->Add(File);
    Exit = new TMenuItem(Form);
    Exit->SetCaption("&Exit");
    File->Add(Exit);
    Form->SetMenu(Menu);
    Sup = new TSetupSupporter(Form);
    Sup->SetName("SetSup");
    Sup->SetCompanyName("ORDAN");
    Sup->SetCardNameA("Kestrel-16A");
    Sup->SetCardNameB("Kestrel-16A");
    Sup->SetCallHow(UtilityCallHow);
}

TMainWindow::~TMainWindow() {
    // The idle handler holds a plain pointer to the supporter, so it has to go before the form
    // frees the supporter.
    Application->OnIdle = nullptr;
    delete Form;
}

void TMainWindow::StartLikeTheUtility() {
    Application->OnIdle = [S = Sup](TObject* Sender, bool& Done) { S->ApplicationIdle(Sender, Done); };
    Form->Show();
}

bool WaitThroughIdle(const std::function<bool()>& Condition, int TimeoutMs) {
    QElapsedTimer Clock;
    Clock.start();
    while (!Condition()) {
        if (Clock.elapsed() > TimeoutMs) return false;
        // Waiting for the next message is what lets the dispatcher announce an idle
        // moment; the short timer only bounds the wait.
        QTimer::singleShot(20, [] {});
        Application->HandleMessage();
    }
    return true;
}

void KeyClick(TForm* Dialog, TKey Key) {
    QWidget* Window = NativeWidget(Dialog);
    QWidget* Target = Window->focusWidget() ? Window->focusWidget() : Window;
    QTest::keyClick(Target, Key == TKey::Enter ? Qt::Key_Return : Qt::Key_Escape);
}

bool LibraryLoaded(const String& FileName) {
    std::ifstream Maps("/proc/self/maps");
    // With the leading slash the whole file name must match: "libx.so" doesn't match a path ending
    // in "/mylibx.so".
    const String Suffix = "/" + FileName;
    for (String Line; std::getline(Maps, Line);)
        if (Line.size() >= Suffix.size() && Line.compare(Line.size() - Suffix.size(), Suffix.size(), Suffix) == 0)
            return true;
    return false;
}

void TCountingBoardImage::WndProc(TMessage& Message) {
    if (Message.Msg == WM_SHOWFIRSTPOPUP && Message.WParam == 0 && Message.LParam == 0) ++ShowFirstPopups;
    TBoardImage::WndProc(Message);
}
