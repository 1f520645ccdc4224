// A handler may do anything: free its sender, free the sender's window, add controls beside
// its sender, or throw. For every event that the toolkit and the component set fire, each
// of these runs through the real event path; the program must survive it without a
// sanitizer report, an exception must reach the standard error box, and what lives on must
// still work.

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTimer>
#include <QWidget>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "setupctrls/BoardHighlight.h"
#include "setupctrls/RadioPanel.h"
#include "setupctrls/SetupSupporter.h"
#include "setupctrls/TwoJumper.h"
#include "tests/unit/common/TestSupport.h"
#include "tests/unit/toolkit/Holders.h"
#include "tests/unit/toolkit/ToolkitProbes.h"
#include "toolkit/ExtCtrls.h"
#include "toolkit/Menus.h"
#include "toolkit/MessageWindow.h"
#include "toolkit/StdCtrls.h"
#include "toolkit/private/NativeMenu.h"
#include "toolkit/private/NativeWindow.h"

namespace {

constexpr const char* HandlerError = "The handler failed";

// A windowless control that counts the clicks that reach it.
class TWitness : public TGraphicControl {
public:
    explicit TWitness(TComponent* AOwner) : TGraphicControl(AOwner) {
        OnClick = [this](TObject*) { ++Clicks; };
    }
    int Clicks = 0;
};

// Form (shown, not owned) holds Panel, where most senders live, and Witness, which must
// still take a click afterwards. Spare is a second window, standing in when Form has gone
// or hidden, and the window that takes the focus from Form.
struct TScene {
    TForm* Form = nullptr;
    TPanel* Panel = nullptr;
    TWitness* Witness = nullptr;
    std::unique_ptr<TForm> Spare;
    TWitness* SpareWitness = nullptr;
    // For the events that need more than one control to happen.
    TControl* Other = nullptr;
    int Round = 0;
    // The variables of a calibration readout set, as an application keeps them.
    TListBox* Readout = nullptr;
    TButton* ADButton = nullptr;
    TLabel* ErrorLabel = nullptr;
    std::unique_ptr<TComponentWatch> FormWatch;

    void Build(bool AsMainForm) {
        if (AsMainForm) Application->CreateForm(Form);
        else Form = new TForm(nullptr);
        FormWatch = std::make_unique<TComponentWatch>(Form);
        Form->SetBounds(40, 40, 100, 100);
        Form->SetClientSize(320, 240);
        Panel = new TPanel(Form);
        Panel->SetParent(Form);
        Panel->SetBounds(0, 0, 200, 150);
        Witness = new TWitness(Form);
        Witness->SetParent(Form);
        // Clear of the top, where the supporter puts its header line.
        Witness->SetBounds(250, 180, 40, 40);
        Spare = ShownForm(120, 80);
        SpareWitness = new TWitness(Spare.get());
        SpareWitness->SetParent(Spare.get());
        SpareWitness->SetBounds(10, 10, 40, 40);
        Form->Show();
        EXPECT_TRUE(WaitUntil([this] { return Form->PaintedOnce(); }));
    }

    ~TScene() {
        if (QWidget* Popup = QApplication::activePopupWidget()) Popup->close();
        // The form may have gone with a handler; if not, it goes now.
        if (FormWatch && FormWatch->Alive()) delete Form;
        ProcessEvents();
    }
};

using TAction = std::function<void(TObject* Sender)>;

// One event: Bind makes its sender in Scene (returning it) with Handler on the event; Fire
// makes the event happen through real input, or as the system delivers it, and waits for
// it. Calls counts the handler's runs, for Fire to wait on.
struct TEventCase {
    const char* Name;
    std::function<TComponent*(TScene& Scene, const TAction& Handler)> Bind;
    std::function<void(TScene& Scene, TComponent* Sender, const int& Calls)> Fire;
    bool AsMainForm = false;
    // The event can happen again (the supporter's build happens once in its life).
    bool Repeats = true;
};

TProbe* WindowlessSender(TScene& S) {
    auto* P = new TProbe(S.Form, "Sender", clRed);
    P->SetParent(S.Panel);
    P->SetBounds(20, 20, 60, 40);
    return P;
}

TButton* ButtonSender(TScene& S, int Left = 20) {
    auto* B = new TButton(S.Form);
    B->SetParent(S.Panel);
    B->SetBounds(Left, 20, 60, 30);
    return B;
}

// A panel that follows the window's size on all sides, with another after it, so that the
// window's walk over its children goes on after the sender's handler.
TPanel* AnchoredSender(TScene& S) {
    TPanel* Made[2];
    for (int I = 0; I < 2; ++I) {
        Made[I] = new TPanel(S.Form);
        Made[I]->SetParent(S.Form);
        Made[I]->SetBounds(10 + 110 * I, 160, 100, 40);
        Made[I]->SetAnchors(akLeft | akTop | akRight | akBottom);
    }
    S.Other = Made[1];
    return Made[0];
}

void ClickPanelAt(TScene& S, int X, int Y) { MouseClick(WidgetOf(S.Panel), X, Y); }

// Waits until the handler has run once more than before.
void WaitForCall(const std::function<void()>& Cause, const int& Calls) {
    const int Before = Calls;
    Cause();
    EXPECT_TRUE(WaitUntil([&] { return Calls > Before; })) << "the event reached the handler";
}

void ResizeWindow(TScene& S, TComponent*, const int& Calls) {
    WaitForCall(
        [&] {
            QWidget* Frame = NativeWidget(S.Form);
            const int Step = ++S.Round % 2 ? 60 : -30;
            Frame->resize(Frame->width() + Step, Frame->height() + Step);
        },
        Calls);
}

void Activate(TForm* Form) {
    Form->BringToFront();
    WaitUntil([Form] { return Form->Active(); });
}

// The supporter with one readout set on the form, its calibration run started.
TSetupSupporter* Calibrating(TScene& S, const std::function<void(TSetupSupporter*)>& Bind) {
    auto* Sup = new TSetupSupporter(S.Form);
    S.Readout = new TListBox(S.Form);
    S.Readout->SetParent(S.Panel);
    S.ADButton = ButtonSender(S, 100);
    S.ErrorLabel = new TLabel(S.Form);
    S.ErrorLabel->SetParent(S.Panel);
    S.ErrorLabel->SetBounds(0, 100, 40, 20);
    Sup->OnGetCalibString = [](TObject*, uint8_t, bool& ItsAllBad) {
        ItsAllBad = false;
        return String("1.0");
    };
    Bind(Sup);
    Sup->Log(1, S.Readout, S.ADButton, S.ErrorLabel);
    return Sup;
}

// The system's timer drives the passes.
void AwaitTick(TScene&, TComponent* Sender, const int& Calls) {
    WaitForCall(
        [Sender] {
            if (auto* Sup = dynamic_cast<TSetupSupporter*>(Sender)) Sup->StartCalib(nullptr);
        },
        Calls);
}

// A list box of four lines; each click chooses the line after the one chosen.
TListBox* ListSender(TScene& S) {
    auto* L = new TListBox(S.Form);
    L->SetParent(S.Panel);
    L->SetBounds(20, 20, 120, 90);
    for (const char* Line : {"one", "two", "three", "four"}) L->Add(Line);
    return L;
}

void ClickNextLine(TListBox* L) {
    auto* List = static_cast<QListWidget*>(WidgetOf(L));
    const QRect R = List->visualItemRect(List->item((L->ItemIndex() + 1) % L->Count()));
    MouseClick(List->viewport(), R.center().x(), R.center().y());
}

// Two labels that take the panel's font and size themselves to it, the sender first, so that
// the panel's walk over its children goes on after the handler; and a button on the form that
// gives the panel a new font, as a program's handler does.
TLabel* FontTakers(TScene& S, const TAction& Handler) {
    TLabel* Made[2];
    for (int I = 0; I < 2; ++I) {
        Made[I] = new TLabel(S.Form);
        Made[I]->SetParent(S.Panel);
        Made[I]->SetBounds(10, 10 + 40 * I, 20, 20);
        Made[I]->SetCaption("Takes the font");
    }
    Made[0]->OnResize = Handler;
    auto* Change = new TButton(S.Form);
    Change->SetParent(S.Form);
    Change->SetBounds(210, 20, 80, 30);
    TPanel* Panel = S.Panel;
    TScene* Scene = &S;
    Change->OnClick = [Panel, Scene](TObject*) {
        TFont Font = Panel->Font();
        Font.Height = ++Scene->Round % 2 ? -24 : -11;
        Panel->SetFont(Font);
    };
    S.Other = Change;
    return Made[0];
}

const TEventCase EventCases[] = {
    {"Click",
     [](TScene& S, const TAction& H) {
         auto* P = WindowlessSender(S);
         P->OnClick = H;
         return P;
     },
     [](TScene& S, TComponent*, const int& Calls) { WaitForCall([&] { ClickPanelAt(S, 30, 30); }, Calls); }},
    {"ButtonClick",
     [](TScene& S, const TAction& H) {
         auto* B = ButtonSender(S);
         B->OnClick = H;
         return B;
     },
     [](TScene&, TComponent* Sender, const int& Calls) {
         WaitForCall([&] { MouseClick(WidgetOf(static_cast<TButton*>(Sender)), 5, 5); }, Calls);
     }},
    {"ListBoxClick",
     [](TScene& S, const TAction& H) {
         auto* L = ListSender(S);
         L->OnClick = H;
         return L;
     },
     [](TScene&, TComponent* Sender, const int& Calls) {
         WaitForCall([&] { ClickNextLine(static_cast<TListBox*>(Sender)); }, Calls);
     }},
    {"DoubleClick",
     [](TScene& S, const TAction& H) {
         auto* P = WindowlessSender(S);
         P->OnDblClick = H;
         return P;
     },
     [](TScene& S, TComponent*, const int& Calls) {
         WaitForCall([&] { MouseDoubleClick(WidgetOf(S.Panel), 30, 30); }, Calls);
     }},
    {"MouseDown",
     [](TScene& S, const TAction& H) {
         auto* P = WindowlessSender(S);
         P->OnMouseDown = [H](TObject* Sender, TMouseButton, TShiftState, int, int) { H(Sender); };
         return P;
     },
     [](TScene& S, TComponent*, const int& Calls) { WaitForCall([&] { ClickPanelAt(S, 30, 30); }, Calls); }},
    {"MouseMove",
     [](TScene& S, const TAction& H) {
         auto* P = WindowlessSender(S);
         P->OnMouseMove = [H](TObject* Sender, TShiftState, int, int) { H(Sender); };
         return P;
     },
     [](TScene& S, TComponent*, const int& Calls) {
         WaitForCall([&] { MouseMove(WidgetOf(S.Panel), 30 + ++S.Round % 5, 30); }, Calls);
     }},
    {"MouseUp",
     [](TScene& S, const TAction& H) {
         auto* P = WindowlessSender(S);
         P->OnMouseUp = [H](TObject* Sender, TMouseButton, TShiftState, int, int) { H(Sender); };
         return P;
     },
     [](TScene& S, TComponent*, const int& Calls) { WaitForCall([&] { ClickPanelAt(S, 30, 30); }, Calls); }},
    {"PointerEnter",
     [](TScene& S, const TAction& H) {
         auto* P = WindowlessSender(S);
         P->OnMouseEnter = H;
         return P;
     },
     [](TScene& S, TComponent*, const int& Calls) {
         WaitForCall(
             [&] {
                 MouseMove(WidgetOf(S.Panel), 150, 120);
                 MouseMove(WidgetOf(S.Panel), 30, 30);
             },
             Calls);
     }},
    {"PointerLeave",
     [](TScene& S, const TAction& H) {
         auto* P = WindowlessSender(S);
         P->OnMouseLeave = H;
         return P;
     },
     [](TScene& S, TComponent*, const int& Calls) {
         WaitForCall(
             [&] {
                 MouseMove(WidgetOf(S.Panel), 30, 30);
                 MouseMove(WidgetOf(S.Panel), 150, 120);
             },
             Calls);
     }},
    {"KeyboardEnter",
     [](TScene& S, const TAction& H) {
         auto* B = ButtonSender(S);
         S.Other = ButtonSender(S, 100);
         B->OnEnter = H;
         return B;
     },
     [](TScene& S, TComponent* Sender, const int& Calls) {
         Activate(S.Form);
         WaitForCall(
             [&] {
                 MouseClick(WidgetOf(static_cast<TButton*>(S.Other)), 5, 5);
                 MouseClick(WidgetOf(static_cast<TButton*>(Sender)), 5, 5);
             },
             Calls);
     }},
    {"KeyboardExit",
     [](TScene& S, const TAction& H) {
         auto* B = ButtonSender(S);
         S.Other = ButtonSender(S, 100);
         B->OnExit = H;
         return B;
     },
     [](TScene& S, TComponent* Sender, const int& Calls) {
         Activate(S.Form);
         WaitForCall(
             [&] {
                 MouseClick(WidgetOf(static_cast<TButton*>(Sender)), 5, 5);
                 MouseClick(WidgetOf(static_cast<TButton*>(S.Other)), 5, 5);
             },
             Calls);
     }},
    {"Resize",
     [](TScene& S, const TAction& H) {
         auto* P = AnchoredSender(S);
         P->OnResize = H;
         return P;
     },
     ResizeWindow},
    {"CanResize",
     [](TScene& S, const TAction& H) {
         auto* P = AnchoredSender(S);
         P->OnCanResize = [H](TObject* Sender, int&, int&, bool&) { H(Sender); };
         return P;
     },
     ResizeWindow},
    {"ConstrainedResize",
     [](TScene& S, const TAction& H) {
         auto* P = AnchoredSender(S);
         P->OnConstrainedResize = [H](TObject* Sender, int&, int&, int&, int&) { H(Sender); };
         return P;
     },
     ResizeWindow},
    {"FontChange", [](TScene& S, const TAction& H) { return FontTakers(S, H); },
     [](TScene& S, TComponent*, const int& Calls) {
         WaitForCall([&] { MouseClick(WidgetOf(static_cast<TButton*>(S.Other)), 5, 5); }, Calls);
     }},
    {"Activate",
     [](TScene& S, const TAction& H) {
         S.Form->OnActivate = H;
         return S.Form;
     },
     [](TScene& S, TComponent*, const int& Calls) {
         Activate(S.Spare.get());
         WaitForCall([&] { S.Form->BringToFront(); }, Calls);
     }},
    {"Deactivate",
     [](TScene& S, const TAction& H) {
         S.Form->OnDeactivate = H;
         return S.Form;
     },
     [](TScene& S, TComponent*, const int& Calls) {
         Activate(S.Form);
         WaitForCall([&] { S.Spare->BringToFront(); }, Calls);
     }},
    {"Close",
     [](TScene& S, const TAction& H) {
         S.Form->OnClose = [H](TObject* Sender, TCloseAction&) { H(Sender); };
         return S.Form;
     },
     [](TScene& S, TComponent*, const int& Calls) {
         S.Form->Show();
         WaitForCall([&] { NativeWidget(S.Form)->close(); }, Calls);
     }},
    {"MenuClick",
     [](TScene& S, const TAction& H) {
         auto* Menu = new TMainMenu(S.Form);
         auto* Top = new TMenuItem(S.Form);
         Top->SetCaption("&File");
         Menu->Items()->Add(Top);
         auto* Entry = new TMenuItem(S.Form);
         Entry->SetCaption("&Open");
         Top->Add(Entry);
         S.Form->SetMenu(Menu);
         Entry->OnClick = H;
         return Entry;
     },
     [](TScene&, TComponent* Sender, const int& Calls) {
         WaitForCall([&] { NativeAction(static_cast<TMenuItem*>(Sender))->trigger(); }, Calls);
     }},
    {"PopupMenu",
     [](TScene& S, const TAction& H) {
         auto* Menu = new TPopupMenu(S.Form);
         auto* Entry = new TMenuItem(S.Form);
         Entry->SetCaption("&Copy");
         Menu->Items()->Add(Entry);
         Menu->OnPopup = H;
         WindowlessSender(S)->SetPopupMenu(Menu);
         return Menu;
     },
     [](TScene& S, TComponent*, const int& Calls) {
         WaitForCall(
             [&] {
                 QWidget* W = WidgetOf(S.Panel);
                 QContextMenuEvent Event(QContextMenuEvent::Mouse, QPoint(30, 30), W->mapToGlobal(QPoint(30, 30)));
                 QApplication::sendEvent(W, &Event);
             },
             Calls);
         if (QWidget* Popup = QApplication::activePopupWidget()) Popup->close();
     }},
    {"RadioChange",
     [](TScene& S, const TAction& H) {
         auto* Group = new TRadioPanel(S.Form);
         Group->SetParent(S.Panel);
         Group->SetBounds(0, 0, 200, 100);
         Group->SetRadioEnabled(true);
         Group->SetVisible(true);
         for (int I = 0; I < 2; ++I) {
             auto* J = new TTwoJumper(S.Form);
             J->SetParent(Group);
             J->SetBounds(10 + 60 * I, 10, 40, 20);
         }
         Group->OnRadioChange = H;
         S.Other = Group;
         return Group;
     },
     [](TScene& S, TComponent*, const int& Calls) {
         // The jumpers in turn: each click closes another one, which is a change.
         WaitForCall([&] { MouseClick(WidgetOf(static_cast<TRadioPanel*>(S.Other)), 20 + 60 * (++S.Round % 2), 20); },
                     Calls);
     }},
    {"HighlightEnter",
     [](TScene& S, const TAction& H) {
         auto* Spot = new TBoardHighlight(S.Form);
         Spot->SetParent(S.Panel);
         Spot->SetBounds(20, 20, 60, 60);
         Spot->SetTitle("&Spot");
         Spot->OnMouseEnter = H;
         return Spot;
     },
     [](TScene& S, TComponent*, const int& Calls) {
         WaitForCall(
             [&] {
                 MouseMove(WidgetOf(S.Panel), 150, 120);
                 MouseMove(WidgetOf(S.Panel), 40, 40);
             },
             Calls);
     }},
    {"HighlightClick",
     [](TScene& S, const TAction& H) {
         auto* Spot = new TBoardHighlight(S.Form);
         Spot->SetParent(S.Panel);
         Spot->SetBounds(20, 20, 60, 60);
         Spot->SetTitle("&Spot");
         Spot->SetCreatePopup(false);
         Spot->OnClick = H;
         return Spot;
     },
     [](TScene& S, TComponent*, const int& Calls) { WaitForCall([&] { ClickPanelAt(S, 40, 40); }, Calls); }},
    {"CalibrationString",
     [](TScene& S, const TAction& H) -> TComponent* {
         return Calibrating(S, [H](TSetupSupporter* Sup) {
             Sup->OnGetCalibString = [H](TObject* Sender, uint8_t, bool& ItsAllBad) {
                 ItsAllBad = false;
                 H(Sender);
                 return String("1.0");
             };
         });
     },
     AwaitTick},
    {"TimerTick",
     [](TScene& S, const TAction& H) -> TComponent* {
         return Calibrating(S, [H](TSetupSupporter* Sup) { Sup->SetOnBeginCalib(H); });
     },
     AwaitTick},
    {"CardString",
     [](TScene& S, const TAction& H) -> TComponent* {
         auto* Sup = new TSetupSupporter(S.Form);
         Sup->OnGetCardString = [H](TObject* Sender, int32_t) {
             H(Sender);
             return String("Card");
         };
         return Sup;
     },
     [](TScene&, TComponent* Sender, const int& Calls) {
         // The supporter builds itself, and fills the card list, at the first idle moment.
         auto* Sup = static_cast<TSetupSupporter*>(Sender);
         Application->OnIdle = [Sup](TObject* App, bool& Done) { Sup->ApplicationIdle(App, Done); };
         const int Before = Calls;
         QElapsedTimer Clock;
         Clock.start();
         while (Calls == Before && Clock.elapsed() < 3000) {
             // Waiting for the next message is what lets the dispatcher announce an idle
             // moment; the short timer only bounds the wait.
             QTimer::singleShot(20, [] {});
             Application->HandleMessage();
         }
         Application->OnIdle = nullptr;
         EXPECT_GT(Calls, Before) << "the event reached the handler";
     },
     true, false},
};

enum class TDeed { FreeSender, FreeForm, AddSiblings, Throw };

struct TDeedCase {
    const char* Name;
    TDeed Deed;
};

const TDeedCase Deeds[] = {{"FreesItsSender", TDeed::FreeSender},
                           {"FreesTheForm", TDeed::FreeForm},
                           {"AddsSiblings", TDeed::AddSiblings},
                           {"Throws", TDeed::Throw}};

// Three new controls beside the sender (or, for a sender that is no control, on the form);
// one of them aligned, so that the window lays its children out again, and one windowed.
void AddSiblings(TScene& S, TObject* Sender) {
    auto* Control = dynamic_cast<TControl*>(Sender);
    TWinControl* Parent = Control && Control->Parent() ? Control->Parent() : S.Form;
    if (auto* Item = dynamic_cast<TMenuItem*>(Sender); Item && Item->Parent()) {
        for (int I = 0; I < 3; ++I) {
            auto* Entry = new TMenuItem(S.Form);
            Entry->SetCaption("Entry " + std::to_string(I));
            Item->Parent()->Add(Entry);
        }
        return;
    }
    auto* Bar = new TPanel(S.Form);
    Bar->SetAlign(alBottom);
    Bar->SetHeight(4);
    Bar->SetParent(Parent);
    auto* Dot = new TProbe(S.Form, "", clBlue);
    Dot->SetBounds(1, 1, 3, 3);
    Dot->SetAnchors(akRight | akBottom);
    Dot->SetParent(Parent);
    auto* Box = new TPanel(S.Form);
    Box->SetBounds(2, 2, 5, 5);
    Box->SetParent(Parent);
}

void PrintTo(const TEventCase& C, std::ostream* Os) { *Os << C.Name; }
void PrintTo(const TDeedCase& C, std::ostream* Os) { *Os << C.Name; }

using TParam = std::tuple<TEventCase, TDeedCase>;

class HandlerDoesAnything : public ::testing::TestWithParam<TParam> {};

TEST_P(HandlerDoesAnything, AndWhatLivesOnStillWorks) {
    const auto& [Event, Deed] = GetParam();
    TScene S;
    S.Build(Event.AsMainForm);
    TMessageBoxRecorder Boxes;
    int Calls = 0;
    bool Done = false;
    const TDeed What = Deed.Deed;
    // What listed the sender as the handler sees it (a radio panel's change names the
    // jumper), taken before the handler frees it.
    std::unique_ptr<THolders> Holders;
    TAction Handler = [&](TObject* Sender) {
        ++Calls;
        if (What == TDeed::Throw) throw EInvalidOperation(HandlerError);
        // Once: some events come again while the first is still being handled.
        if (Done) return;
        Done = true;
        switch (What) {
            case TDeed::FreeSender:
                Holders = std::make_unique<THolders>(dynamic_cast<TComponent*>(Sender));
                delete dynamic_cast<TComponent*>(Sender);
                break;
            case TDeed::FreeForm: delete S.Form; break;
            case TDeed::AddSiblings: AddSiblings(S, Sender); break;
            case TDeed::Throw: break;
        }
    };
    TComponent* Sender = Event.Bind(S, Handler);
    TComponentWatch SenderWatch(Sender), FormWatch(S.Form);
    ProcessEvents();

    Event.Fire(S, Sender, Calls);
    ProcessEvents();

    switch (What) {
        case TDeed::FreeSender:
            ASSERT_TRUE(Holders) << "the handler ran";
            EXPECT_EQ(Holders->StillListing(), std::vector<std::string>{}) << "the freed sender is still listed";
            break;
        case TDeed::FreeForm: EXPECT_FALSE(FormWatch.Alive()) << "the handler freed the form"; break;
        case TDeed::AddSiblings: EXPECT_TRUE(SenderWatch.Alive()); break;
        case TDeed::Throw: {
            ASSERT_FALSE(Boxes.Boxes.empty()) << "the error reaches the standard error box";
            EXPECT_EQ(Boxes.Boxes[0].Text, HandlerError);
            EXPECT_EQ(Boxes.Boxes[0].Flags, unsigned(MB_OK | MB_ICONERROR));
            ASSERT_TRUE(SenderWatch.Alive());
            if (!Event.Repeats) break;
            // The control keeps working: the same event reaches the handler again.
            const int Before = Calls;
            Event.Fire(S, Sender, Calls);
            EXPECT_GT(Calls, Before) << "after an error the event still reaches the handler";
            break;
        }
    }
    if (What != TDeed::Throw) EXPECT_TRUE(Boxes.Boxes.empty()) << Boxes.Boxes.front().Text;

    // What lives on takes one more click.
    const bool FormLives = FormWatch.Alive() && S.Form->Showing();
    TForm* Window = FormLives ? S.Form : S.Spare.get();
    TWitness* Witness = FormLives ? S.Witness : S.SpareWitness;
    ProcessEvents();
    MouseClick(WidgetOf(Window), Witness->Left() + 5, Witness->Top() + 5);
    EXPECT_EQ(Witness->Clicks, 1) << "a click reaches a control that lives on";
}

INSTANTIATE_TEST_SUITE_P(Events, HandlerDoesAnything,
                         ::testing::Combine(::testing::ValuesIn(EventCases), ::testing::ValuesIn(Deeds)),
                         [](const auto& Info) {
                             return String(std::get<0>(Info.param).Name) + "_" + std::get<1>(Info.param).Name;
                         });

// A label's resize handler frees a later sibling while the parent's new font goes round its
// children: the walk must not reach the freed one, and the survivors still take the font.
TEST(FontChange, AResizeHandlerMayFreeALaterSibling) {
    auto Form = ShownForm(300, 200);
    auto* Panel = new TPanel(Form.get());
    Panel->SetParent(Form.get());
    Panel->SetBounds(0, 0, 300, 200);
    TLabel* Labels[3];
    for (int I = 0; I < 3; ++I) {
        Labels[I] = new TLabel(Form.get());
        Labels[I]->SetParent(Panel);
        Labels[I]->SetBounds(10, 10 + 50 * I, 20, 20);
        Labels[I]->SetCaption("Takes the font");
    }
    TComponentWatch Freed(Labels[1]);
    Labels[0]->OnResize = [&](TObject*) { delete Labels[1]; };
    TFont Font = Panel->Font();
    Font.Height = -24;
    Panel->SetFont(Font);
    EXPECT_FALSE(Freed.Alive()) << "the handler ran and freed the second label";
    EXPECT_EQ(Panel->ControlCount(), 2);
    for (TLabel* L : {Labels[0], Labels[2]}) {
        EXPECT_EQ(L->Font().Height, -24) << "a label that lives on takes the new font";
        EXPECT_TRUE(L->ParentFont()) << "and still follows its parent's";
    }
}

}  // namespace
