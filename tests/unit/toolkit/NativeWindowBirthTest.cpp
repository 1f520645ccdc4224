// A windowed control is born with the native window of its own kind: building one makes
// exactly one top-level widget, the control's own, and no widget is made only to be thrown
// away.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "toolkit/ComCtrls.h"
#include "toolkit/ExtCtrls.h"
#include "toolkit/Forms.h"
#include "toolkit/StdCtrls.h"
#include "toolkit/private/NativeWindow.h"

namespace {

// The widgets made while it watches, and how many of them died again. Every widget is
// told of its creation as its own constructor ends, and the application sees that first.
class TWidgetBirthWatch : public QObject {
public:
    TWidgetBirthWatch() { QCoreApplication::instance()->installEventFilter(this); }
    ~TWidgetBirthWatch() override { QCoreApplication::instance()->removeEventFilter(this); }

    std::set<QObject*> Made;  // made and still alive
    int Discarded = 0;        // made and destroyed again

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Event->type() == QEvent::Create && Watched->isWidgetType() && Made.insert(Watched).second)
            connect(Watched, &QObject::destroyed, this, [this](QObject* Gone) {
                if (Made.erase(Gone)) ++Discarded;
            });
        return QObject::eventFilter(Watched, Event);
    }
};

struct TBirthCase {
    const char* Name;
    std::function<TWinControl*()> Make;
};

template <class T>
TBirthCase Case(const char* Name) {
    return {Name, [] { return new T(nullptr); }};
}

class NativeWindowBirth : public testing::TestWithParam<TBirthCase> {};

TEST_P(NativeWindowBirth, MakesItsOwnWindowAndNoneToThrowAway) {
    TWinControl* Control = nullptr;
    int Discarded = 0;
    std::set<QObject*> TopLevel;
    {
        TWidgetBirthWatch Watch;
        Control = GetParam().Make();
        // A widget let go while an event was being handled would die only now.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Discarded = Watch.Discarded;
        for (QObject* W : Watch.Made)
            if (!static_cast<QWidget*>(W)->parentWidget()) TopLevel.insert(W);
    }
    EXPECT_EQ(Discarded, 0) << GetParam().Name << " made a widget only to throw it away";
    EXPECT_EQ(TopLevel, std::set<QObject*>{NativeWidget(Control)})
        << GetParam().Name << " is born with exactly one native window of its own, and it is that window";
    delete Control;
}

INSTANTIATE_TEST_SUITE_P(EveryWindowedClass, NativeWindowBirth,
                         testing::Values(Case<TWinControl>("TWinControl"), Case<TCustomControl>("TCustomControl"),
                                         Case<TPanel>("TPanel"), Case<TStatusBar>("TStatusBar"),
                                         Case<TButton>("TButton"), Case<TMemo>("TMemo"), Case<TListBox>("TListBox"),
                                         Case<TRichView>("TRichView"), Case<TForm>("TForm")),
                         [](const testing::TestParamInfo<TBirthCase>& Info) { return String(Info.param.Name); });

}  // namespace
