// Owners delete what they own, windows destroy the controls they parent, and whatever dies
// leaves its owner's and its parent's lists, so every order of deletion is safe. Dangling
// list entries are caught here; double deletions and stale widgets by AddressSanitizer.

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "tests/unit/common/TestSupport.h"
#include "tests/unit/toolkit/ToolkitProbes.h"
#include "toolkit/ExtCtrls.h"
#include "toolkit/Menus.h"
#include "toolkit/StdCtrls.h"
#include "toolkit/private/NativeWindow.h"
#include "toolkit/private/NativeMenu.h"

namespace {

using TNames = std::set<String>;

// Reports its death by name.
template <class Base>
class TMortal : public Base {
public:
    TMortal(TComponent* AOwner, const char* AName, TNames& ADeaths) : Base(AOwner), FDeaths(ADeaths) {
        this->SetName(AName);
    }
    ~TMortal() override {
        // As every class that others may refer to: watchers hear of it while it is whole.
        this->SetDestroying();
        FDeaths.insert(this->Name());
    }

private:
    TNames& FDeaths;
};

// Form (shown) owns and parents Panel. Other, a plain component, owns Dot (windowless) and
// Inner (windowed), both parented by Panel, and Speck (windowless) parented by Inner.
struct TScene {
    TNames Deaths;
    std::map<String, TComponent*> Alive;
    std::map<String, QPointer<QWidget>> Widgets;

    TScene() {
        auto* Form = new TMortal<TForm>(nullptr, "Form", Deaths);
        Form->SetBounds(40, 40, 300, 200);
        auto* Other = new TMortal<TComponent>(nullptr, "Other", Deaths);
        auto* Panel = new TMortal<TPanel>(Form, "Panel", Deaths);
        Panel->SetParent(Form);
        auto* Dot = new TMortal<TGraphicControl>(Other, "Dot", Deaths);
        Dot->SetParent(Panel);
        auto* Inner = new TMortal<TPanel>(Other, "Inner", Deaths);
        Inner->SetParent(Panel);
        auto* Speck = new TMortal<TGraphicControl>(Other, "Speck", Deaths);
        Speck->SetParent(Inner);
        for (TComponent* C : std::initializer_list<TComponent*>{Form, Other, Panel, Dot, Inner, Speck})
            Alive[C->Name()] = C;
        for (TWinControl* W :
             {static_cast<TWinControl*>(Form), static_cast<TWinControl*>(Panel), static_cast<TWinControl*>(Inner)})
            Widgets[W->Name()] = NativeWidget(W);
        Form->Show();
        WaitUntil([Form] { return Form->PaintedOnce(); });
    }

    ~TScene() {
        // Whatever a case left alive goes now, roots first.
        for (const char* Root : {"Form", "Other", "Inner"}) Delete(Root);
    }

    void Delete(const String& Name) {
        auto It = Alive.find(Name);
        if (It == Alive.end()) return;
        delete It->second;
        for (const String& Dead : Deaths) Alive.erase(Dead);
    }

    void Unparent(const String& Name) { dynamic_cast<TControl*>(Alive.at(Name))->SetParent(nullptr); }

    bool IsAlive(const TComponent* C) const {
        for (const auto& [Name, Live] : Alive)
            if (Live == C) return true;
        return false;
    }

    // Every list of every survivor names only survivors, and every survivor's window is its own.
    void ExpectConsistent(const String& Step) const {
        for (const auto& [Name, C] : Alive) {
            for (int I = 0; I < C->ComponentCount(); ++I)
                EXPECT_TRUE(IsAlive(C->Components(I))) << Step << ": " << Name << " still owns a dead component";
            if (C->Owner()) EXPECT_TRUE(IsAlive(C->Owner())) << Step << ": " << Name << " keeps a dead owner";
            auto* Control = dynamic_cast<TControl*>(C);
            if (!Control) continue;
            if (Control->Parent())
                EXPECT_TRUE(IsAlive(Control->Parent())) << Step << ": " << Name << " keeps a dead parent";
            if (auto* W = dynamic_cast<TWinControl*>(C)) {
                for (int I = 0; I < W->ControlCount(); ++I)
                    EXPECT_TRUE(IsAlive(W->Controls(I))) << Step << ": " << Name << " still parents a dead control";
                EXPECT_TRUE(Widgets.at(Name) && Widgets.at(Name) == NativeWidget(W))
                    << Step << ": the window of the living " << Name << " was deleted under it";
            }
        }
    }
};

enum TAction { Delete, Unparent };

struct TStep {
    TAction Action;
    const char* Target;
    TNames Dies;  // who dies in this step, the target included
};

struct TLifetimeCase {
    const char* Name;
    std::vector<TStep> Steps;
};

const TLifetimeCase LifetimeCases[] = {
    {"OwnerOfTheParentFirst",
     {{Delete, "Form", {"Form", "Panel", "Dot", "Inner", "Speck"}}, {Delete, "Other", {"Other"}}}},
    {"OwnerOfTheChildrenFirst",
     {{Delete, "Other", {"Other", "Dot", "Inner", "Speck"}}, {Delete, "Form", {"Form", "Panel"}}}},
    {"WindowlessChildAlone", {{Delete, "Dot", {"Dot"}}, {Delete, "Form", {"Form", "Panel", "Inner", "Speck"}}}},
    {"WindowedChildAlone", {{Delete, "Inner", {"Inner", "Speck"}}, {Delete, "Other", {"Other", "Dot"}}}},
    {"ParentAlone", {{Delete, "Panel", {"Panel", "Dot", "Inner", "Speck"}}, {Delete, "Other", {"Other"}}}},
    {"ChildMovedOutSurvivesItsOldParent",
     {{Unparent, "Inner", {}}, {Delete, "Panel", {"Panel", "Dot"}}, {Delete, "Other", {"Other", "Inner", "Speck"}}}},
};

class TLifetime : public ::testing::TestWithParam<TLifetimeCase> {};

TEST_P(TLifetime, EveryOrderOfDeletionLeavesConsistentLists) {
    TScene Scene;
    Scene.ExpectConsistent("before");
    for (const TStep& Step : GetParam().Steps) {
        String What = String(Step.Action == Delete ? "deleting " : "unparenting ") + Step.Target;
        Scene.Deaths.clear();
        if (Step.Action == Delete) Scene.Delete(Step.Target);
        else Scene.Unparent(Step.Target);
        EXPECT_EQ(Scene.Deaths, Step.Dies)
            << What << ": a window takes the controls it parents along, and nothing else";
        Scene.ExpectConsistent(What);
    }
}

INSTANTIATE_TEST_SUITE_P(Orders, TLifetime, ::testing::ValuesIn(LifetimeCases),
                         [](const auto& Info) { return String(Info.param.Name); });

TEST(Lifetime, ComponentLeavesItsOwnersList) {
    TComponent Owner(nullptr);
    auto* First = new TComponent(&Owner);
    auto* Second = new TComponent(&Owner);
    delete First;
    ASSERT_EQ(Owner.ComponentCount(), 1) << "a deleted component leaves its owner's list";
    EXPECT_EQ(Owner.Components(0), Second);
    EXPECT_EQ(Second->Owner(), &Owner);
}

// A watch hears of its target's death once, while the target is still whole, and a watch
// that has let go of it hears nothing.
TEST(Watch, IsToldOnceWhileTheTargetIsWholeAndNotOnceReset) {
    struct TTold : TComponentWatch {
        using TComponentWatch::TComponentWatch;
        std::vector<String> Told;
        void TargetDied(TComponent* Dead) override { Told.push_back(Dead->Name()); }
    };
    auto* Target = new TComponent(nullptr);
    Target->SetName("Target");
    auto* Other = new TComponent(nullptr);
    TTold Told(Target), LetGo(Target);
    LetGo.Reset(Other);
    LetGo.Reset();
    delete Other;
    delete Target;
    EXPECT_EQ(Told.Told, std::vector<String>{"Target"}) << "told once, with the target still whole";
    EXPECT_TRUE(LetGo.Told.empty()) << "a watch reset to another target, then to none, hears of neither";
}

// The watch is a link in its target's own list: every way a watch and its target can part
// must leave no link behind (AddressSanitizer reports one that is followed after its death).
TEST(Watch, LearnsOfTheDeathHoweverItWasCopiedMovedOrStored) {
    auto* Target = new TComponent(nullptr);
    TComponentWatch Plain(Target);
    TComponentWatch Copy(Plain);
    TComponentWatch Moved, Source(Target);
    Moved = std::move(Source);
    TComponentWatch Assigned;
    Assigned = Copy;
    TComponentWatch Taken(Target);
    TComponentWatch Empty = std::move(Taken);
    EXPECT_FALSE(Taken.Alive()) << "a watch moved from watches nothing";
    EXPECT_FALSE(Source.Alive());
    std::vector<TComponentWatch> Grown;
    for (int I = 0; I < 40; ++I) Grown.emplace_back(Target);  // moved as the vector grows
    {
        TComponentWatch DiesFirst(Target);
        auto* AlsoFirst = new TComponentWatch(Target);
        delete AlsoFirst;
    }
    for (const TComponentWatch* W : {&Plain, &Copy, &Moved, &Assigned, &Empty, &Grown.front(), &Grown.back()})
        EXPECT_EQ(W->Target(), Target);
    delete Target;
    for (const TComponentWatch* W : {&Plain, &Copy, &Moved, &Assigned, &Empty, &Grown.front(), &Grown.back()})
        EXPECT_FALSE(W->Alive());
    EXPECT_TRUE(std::none_of(Grown.begin(), Grown.end(), [](const TComponentWatch& W) { return W.Alive(); }));
}

// A component whose destructor runs in parts: its watches learn of its death at the start of
// its most derived destructor, while it is whole, and code that runs later in its base part
// (here the destructor of a component it owns) gets a watch that is dead at once.
TEST(Watch, ATargetThatIsGoingClearsItsWatchesFirstAndTakesNoNewOne) {
    struct TLate : TComponent {
        TLate(TComponent* AOwner, bool& AAlive) : TComponent(AOwner), Watched(AOwner), Alive(AAlive) {}
        ~TLate() override { Alive = TComponentWatch(Watched).Alive(); }
        TComponent* Watched;
        bool& Alive;
    };
    struct TDerived : TComponent {
        TDerived(bool& ASelfSeen) : TComponent(nullptr), SelfSeen(ASelfSeen) {}
        ~TDerived() override {
            SetDestroying();
            SelfSeen = Self.Alive();
        }
        TComponentWatch Self{this};
        bool& SelfSeen;
    };
    bool SelfSeen = true, LateAlive = true;
    auto* Target = new TDerived(SelfSeen);
    TComponentWatch Outside(Target);
    new TLate(Target, LateAlive);
    delete Target;
    EXPECT_FALSE(SelfSeen) << "cleared at the start of the most derived destructor";
    EXPECT_FALSE(LateAlive) << "a watch of a component that is going is dead from the start";
    EXPECT_FALSE(Outside.Alive());
}

// What a reference does when it is cleared may end other watches of the same target, or
// reassign itself: the target's walk over its watches survives both.
TEST(Watch, AClearedReferenceMayEndOtherWatchesOfTheSameTarget) {
    auto* Target = new TComponent(nullptr);
    auto* Other = new TComponent(nullptr);
    auto Victim = std::make_unique<TComponentWatch>(Target);
    std::unique_ptr<TComponentRef<TComponent>> Second;
    int Cleared = 0;
    TComponentRef<TComponent> First([&] {
        ++Cleared;
        Victim.reset();
        Second.reset();
    });
    Second = std::make_unique<TComponentRef<TComponent>>([&] { ++Cleared; });
    First = Target;
    *Second = Target;
    auto Third = std::make_unique<TComponentWatch>(Target);
    TComponentRef<TComponent> Reassigns;
    Reassigns = Target;
    delete Target;
    EXPECT_EQ(First.Get(), nullptr);
    EXPECT_EQ(Reassigns.Get(), nullptr);
    EXPECT_FALSE(Third->Alive());
    EXPECT_GE(Cleared, 1);
    First = Other;
    EXPECT_EQ(First.Get(), Other) << "a cleared reference takes a new target";
    delete Other;
    EXPECT_EQ(First.Get(), nullptr);
}

// A control that frees itself in its own click handler, reached by a real click: the event
// that is still being handled must not touch it, and its window goes once the event is over.
struct TSelfFreeCase {
    const char* Name;
    bool Windowed;
};

class TFreedByItsClick : public ::testing::TestWithParam<TSelfFreeCase> {};

TEST_P(TFreedByItsClick, ControlFreedInItsOwnClickHandler) {
    auto Form = ShownForm(200, 120);
    TNames Deaths;
    TControl* Victim;
    if (GetParam().Windowed) Victim = new TMortal<TPanel>(Form.get(), "Victim", Deaths);
    else Victim = new TMortal<TGraphicControl>(Form.get(), "Victim", Deaths);
    Victim->SetParent(Form.get());
    Victim->SetBounds(20, 20, 60, 40);
    QPointer<QWidget> Window = GetParam().Windowed ? NativeWidget(dynamic_cast<TWinControl*>(Victim)) : nullptr;
    Victim->OnClick = [Victim](TObject*) { delete Victim; };
    ProcessEvents();

    if (GetParam().Windowed) MouseClick(WidgetOf(dynamic_cast<TWinControl*>(Victim)), 10, 10);
    else MouseClick(WidgetOf(Form.get()), 30, 30);

    EXPECT_EQ(Deaths, TNames{"Victim"}) << "the click handler freed the control";
    EXPECT_EQ(Form->ComponentCount(), 0) << "the freed control left its owner";
    EXPECT_EQ(Form->ControlCount(), 0) << "the freed control left its parent";
    if (GetParam().Windowed) {
        // What the message loop does once the event is over.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(Window.isNull()) << "its window is deleted once the event is over";
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, TFreedByItsClick,
                         ::testing::Values(TSelfFreeCase{"Windowless", false}, TSelfFreeCase{"Windowed", true}),
                         [](const auto& Info) { return String(Info.param.Name); });

// Deletion from inside a callback, through the real event path: what is freed goes at once
// as far as our objects are concerned, its Qt objects once the event is over, and nothing
// reaches a dead object meanwhile (AddressSanitizer reports it if anything does).
class TFreedInACallback : public ::testing::Test {
protected:
    ~TFreedInACallback() override { Finish(); }
    // What the message loop does once the event is over.
    void Finish() {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ProcessEvents();
    }
    TForm* Dialog(const char* Name) {
        auto* Form = new TMortal<TForm>(nullptr, Name, Deaths);
        Form->SetBounds(60, 60, 240, 160);
        Form->Show();
        WaitUntil([Form] { return Form->PaintedOnce(); });
        return Form;
    }
    TButton* ButtonOn(TForm* Form, const char* Name) {
        auto* Button = new TMortal<TButton>(Form, Name, Deaths);
        Button->SetParent(Form);
        Button->SetBounds(10, 10, 80, 26);
        ProcessEvents();
        return Button;
    }
    static void ClickButton(TButton* Button) {
        QTest::mouseClick(NativeWidget(Button), Qt::LeftButton, Qt::NoModifier, QPoint(20, 10));
    }
    TNames Deaths;
};

TEST_F(TFreedInACallback, AButtonFreedByItsOwnClick) {
    std::unique_ptr<TForm> Form(Dialog("Form"));
    TButton* Button = ButtonOn(Form.get(), "Button");
    Button->OnClick = [Button](TObject*) { delete Button; };
    ClickButton(Button);
    EXPECT_EQ(Deaths, TNames{"Button"});
    EXPECT_EQ(Form->ControlCount(), 0);
}

TEST_F(TFreedInACallback, ADialogFreedByItsOwnButton) {
    TForm* Form = Dialog("Form");
    QPointer<QWidget> Window = NativeWidget(Form);
    TButton* Button = ButtonOn(Form, "Button");
    Button->OnClick = [Form](TObject*) { delete Form; };
    ClickButton(Button);
    EXPECT_EQ(Deaths, (TNames{"Form", "Button"}));
    Finish();
    EXPECT_TRUE(Window.isNull()) << "the dialog's window goes once the click is over";
}

TEST_F(TFreedInACallback, AWindowFreedByAClickOnItsWindowlessChild) {
    TForm* Form = Dialog("Form");
    QPointer<QWidget> Client = NativeClient(Form);
    auto* Dot = new TMortal<TGraphicControl>(Form, "Dot", Deaths);
    Dot->SetParent(Form);
    Dot->SetBounds(10, 10, 40, 30);
    Dot->OnClick = [Form](TObject*) { delete Form; };
    MouseClick(Client, 20, 20);
    EXPECT_EQ(Deaths, (TNames{"Form", "Dot"}));
    // The client area lives on until the event is over; it must not reach the dead form.
    if (Client) QTest::mouseMove(Client, QPoint(30, 25));
    if (Client) Client->repaint();
    Finish();
    EXPECT_TRUE(Client.isNull());
}

TEST_F(TFreedInACallback, AMenuEntryFreedByItsOwnClick) {
    std::unique_ptr<TForm> Form(Dialog("Form"));
    auto* Menu = new TMainMenu(Form.get());
    auto* File = new TMenuItem(Form.get());
    File->SetCaption("&File");
    Menu->Items()->Add(File);
    auto* Entry = new TMortal<TMenuItem>(Form.get(), "Entry", Deaths);
    Entry->SetCaption("&Gone");
    File->Add(Entry);
    Form->SetMenu(Menu);
    Entry->OnClick = [Entry](TObject*) { delete Entry; };
    QPointer<QAction> Action = NativeAction(Entry);

    // Chosen with the pointer from the open drop-down.
    auto* DropDown = static_cast<QMenu*>(NativeContainer(File));
    DropDown->popup(NativeWidget(Form.get())->mapToGlobal(QPoint(10, 10)));
    ASSERT_TRUE(WaitUntil([&] { return DropDown->isVisible(); }));
    QTest::mouseClick(DropDown, Qt::LeftButton, Qt::NoModifier, DropDown->actionGeometry(Action).center());
    EXPECT_EQ(Deaths, TNames{"Entry"});
    EXPECT_EQ(File->Count(), 0) << "the entry left its menu";
    Finish();
    EXPECT_TRUE(Action.isNull()) << "its action goes once the click is over";
}

struct TFreeCloseCase {
    const char* Name;
    bool ClosedTwice;
    bool FreedByOwner;
};

class TClosedWithFree : public TFreedInACallback, public ::testing::WithParamInterface<TFreeCloseCase> {};

TEST_P(TClosedWithFree, TheFormIsFreedExactlyOnce) {
    TComponent Owner(nullptr);
    auto* Form = new TMortal<TForm>(&Owner, "Form", Deaths);
    Form->OnClose = [](TObject*, TCloseAction& Action) { Action = caFree; };
    Form->Show();
    Form->Close();
    EXPECT_TRUE(Deaths.empty()) << "the free comes once the current event is over";
    if (GetParam().ClosedTwice) Form->Close();
    if (GetParam().FreedByOwner) Owner.DestroyComponents();
    ASSERT_TRUE(WaitUntil([&] { return Deaths.count("Form") == 1; }));
    Finish();
    EXPECT_EQ(Deaths, TNames{"Form"});
    EXPECT_EQ(Owner.ComponentCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, TClosedWithFree,
                         ::testing::Values(TFreeCloseCase{"Once", false, false}, TFreeCloseCase{"Twice", true, false},
                                           TFreeCloseCase{"ThenFreedByItsOwner", false, true},
                                           TFreeCloseCase{"TwiceThenFreedByItsOwner", true, true}),
                         [](const auto& Info) { return String(Info.param.Name); });

}  // namespace
