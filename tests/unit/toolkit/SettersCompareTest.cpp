// Setters compare first: a property set to the value it already has repaints nothing,
// changes nothing Qt would show and tells no one. Each row first sets a new value and
// checks that the spy notices it, so a row cannot pass by watching the wrong thing.

#include <QApplication>
#include <QEvent>
#include <QStyleHints>
#include <QWidget>
#include <gtest/gtest.h>

#include "tests/unit/common/TestSupport.h"
#include "tests/unit/toolkit/ToolkitProbes.h"
#include "toolkit/ComCtrls.h"
#include "toolkit/ExtCtrls.h"
#include "toolkit/StdCtrls.h"
#include "toolkit/ComCtrls.h"
#include "toolkit/StdCtrls.h"

namespace {

// Counts what shows a change anywhere in one window: paints and repaint requests, and
// changes of palette, cursor, font, title, geometry and read-only state.
class TWindowChangeSpy : public QObject {
public:
    explicit TWindowChangeSpy(QWidget* Window) : FWindow(Window) { qApp->installEventFilter(this); }
    ~TWindowChangeSpy() override { qApp->removeEventFilter(this); }
    int Count = 0;

protected:
    bool eventFilter(QObject* Object, QEvent* Event) override {
        switch (Event->type()) {
            case QEvent::Paint:
            case QEvent::UpdateRequest:
            case QEvent::PaletteChange:
            case QEvent::CursorChange:
            case QEvent::FontChange:
            case QEvent::WindowTitleChange:
            case QEvent::Resize:
            case QEvent::Move:
            case QEvent::ReadOnlyChange:
                if (Object->isWidgetType()) {
                    auto* W = static_cast<QWidget*>(Object);
                    if (W == FWindow || FWindow->isAncestorOf(W)) ++Count;
                }
                break;
            default: break;
        }
        return false;
    }

private:
    QWidget* FWindow;
};

// Prepare makes what the row sets on the shown form (Notified counts the notifications
// the row listens to) and returns the setter with its new value.
struct TSetterCase {
    const char* Name;
    std::function<std::function<void()>(TForm* Form, int& Notified)> Prepare;
};

void PrintTo(const TSetterCase& Case, std::ostream* Os) { *Os << Case.Name; }

template <class T>
T* Placed(TForm* Form, int Left = 10, int Top = 10, int Width = 160, int Height = 80) {
    auto* C = new T(Form);
    C->SetParent(Form);
    C->SetBounds(Left, Top, Width, Height);
    return C;
}

// Enough text that a rich view needs a scroll bar, with lines longer than its width.
String LongRtf() {
    String Text = "{\\rtf1 ";
    for (int I = 0; I < 30; ++I) Text += "A line of text much wider than the view it is shown in\\par ";
    return Text + "}";
}

const TSetterCase SetterCases[] = {
    {"MemoScrollBars",
     [](TForm* F, int&) {
         auto* M = Placed<TMemo>(F);
         return [M] { M->SetScrollBars(ssVertical); };
     }},
    {"MemoWordWrap",
     [](TForm* F, int&) {
         auto* M = Placed<TMemo>(F);
         M->SetText("A line of text much wider than the box it is shown in");
         return [M] { M->SetWordWrap(false); };
     }},
    {"MemoReadOnly",
     [](TForm* F, int&) {
         auto* M = Placed<TMemo>(F);
         return [M] { M->SetReadOnly(true); };
     }},
    {"MemoColor",
     [](TForm* F, int&) {
         auto* M = Placed<TMemo>(F);
         return [M] { M->SetColor(clYellow); };
     }},
    {"RichViewScrollBars",
     [](TForm* F, int&) {
         auto* R = Placed<TRichView>(F);
         R->LoadRtf(LongRtf());
         return [R] { R->SetScrollBars(ssBoth); };
     }},
    {"RichViewWordWrap",
     [](TForm* F, int&) {
         auto* R = Placed<TRichView>(F);
         R->LoadRtf(LongRtf());
         return [R] { R->SetWordWrap(false); };
     }},
    {"RichViewColor",
     [](TForm* F, int&) {
         auto* R = Placed<TRichView>(F);
         return [R] { R->SetColor(clYellow); };
     }},
    {"ListBoxItems",
     [](TForm* F, int&) {
         auto* L = Placed<TListBox>(F);
         TStringList Lines;
         Lines.SetText("one\ntwo");
         return [L, Lines] { L->SetItems(Lines); };
     }},
    {"ListBoxTabWidth",
     [](TForm* F, int&) {
         auto* L = Placed<TListBox>(F);
         L->Add("a\tb");
         return [L] { L->SetTabWidth(60); };
     }},
    {"ListBoxFont",
     [](TForm* F, int&) {
         auto* L = Placed<TListBox>(F);
         L->Add("a\tb");
         TFont Font;
         Font.SetSize(14);
         return [L, Font] { L->SetFont(Font); };
     }},
    {"PanelBevel",
     [](TForm* F, int&) {
         auto* P = Placed<TPanel>(F);
         return [P] { P->SetBevelOuter(bvLowered); };
     }},
    {"PanelCursor",
     [](TForm* F, int&) {
         auto* P = Placed<TPanel>(F);
         return [P] { P->SetCursor(crHandPoint); };
     }},
    {"StatusBarPanelText",
     [](TForm* F, int&) {
         auto* S = Placed<TStatusBar>(F, 0, 100, 300, 20);
         S->AddPanel({});
         return [S] { S->SetPanelText(0, "Ready"); };
     }},
    {"LabelCaption",
     [](TForm* F, int&) {
         auto* L = Placed<TLabel>(F);
         return [L] { L->SetCaption("Shown"); };
     }},
    {"FormCaption", [](TForm* F, int&) { return [F] { F->SetCaption("Another caption"); }; }},
    {"FormColor", [](TForm* F, int&) { return [F] { F->SetColor(clSilver); }; }},
    {"FormClientSize",
     [](TForm* F, int& Notified) {
         F->OnResize = [&Notified](TObject*) { ++Notified; };
         return [F] { F->SetClientSize(280, 180); };
     }},
    {"BitmapSize",
     [](TForm*, int& Notified) {
         auto Bitmap = std::make_shared<TBitmap>();
         Bitmap->OnChange = [&Notified](TObject*) { ++Notified; };
         return [Bitmap] { Bitmap->SetSize(8, 8); };
     }},
};

class TSettersCompare : public ::testing::TestWithParam<TSetterCase> {
protected:
    // A blinking text cursor would repaint a text box at rest.
    void SetUp() override {
        FFlashTime = QGuiApplication::styleHints()->cursorFlashTime();
        QGuiApplication::styleHints()->setCursorFlashTime(0);
    }
    void TearDown() override { QGuiApplication::styleHints()->setCursorFlashTime(FFlashTime); }

private:
    int FFlashTime = 0;
};

void Settle() {
    for (int I = 0; I < 3; ++I) ProcessEvents();
}

TEST_P(TSettersCompare, TheSameValueAgainChangesNothing) {
    std::unique_ptr<TForm> Form = ShownForm(300, 200);
    int Notified = 0;
    const std::function<void()> Set = GetParam().Prepare(Form.get(), Notified);
    Settle();
    TWindowChangeSpy Spy(WidgetOf(Form.get())->window());
    Settle();
    ASSERT_EQ(Spy.Count, 0) << "the window is at rest before the property is set";

    Set();
    Settle();
    ASSERT_GT(Spy.Count + Notified, 0) << "a new value shows or is told";

    Spy.Count = Notified = 0;
    Set();
    Settle();
    EXPECT_EQ(Spy.Count, 0) << "the value the property already has repaints and changes nothing";
    EXPECT_EQ(Notified, 0) << "the value the property already has is told to no one";
}

INSTANTIATE_TEST_SUITE_P(Setters, TSettersCompare, ::testing::ValuesIn(SetterCases),
                         [](const auto& Info) { return String(Info.param.Name); });

}  // namespace
