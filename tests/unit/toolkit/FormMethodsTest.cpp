// A form's published handlers and field binding: the stored layout names methods that the
// form publishes (notify events and events of other types), a click reaches them through
// the real event path, and binding a field to a component the layout lacks, or of a class
// that does not fit, fails with a message that names it.

#include <gtest/gtest.h>

#include "tests/unit/common/TestSupport.h"
#include "toolkit/ExtCtrls.h"
#include "toolkit/Forms.h"
#include "toolkit/StdCtrls.h"

namespace {

// Events are given by method name, so a form must have published FormCreate, Button1Click and
// Panel1MouseDown before it loads this text.
const char* const Layout =
    "object Root: TMethodsForm\n"
    "  OnCreate = FormCreate\n"
    "  object Button1: TButton\n"
    "    Left = 10\n"
    "    Top = 10\n"
    "    OnClick = Button1Click\n"
    "  end\n"
    "  object Panel1: TPanel\n"
    "    Left = 10\n"
    "    Top = 60\n"
    "    OnMouseDown = Panel1MouseDown\n"
    "  end\n"
    "end\n";

class TMethodsForm : public TForm {
public:
    // Publishing happens in the constructor because LoadLayoutText looks the names up while it
    // reads, and a name not found then is an ELayoutError.
    explicit TMethodsForm(TComponent* AOwner) : TForm(AOwner) {
        PublishMethod("FormCreate", &TMethodsForm::FormCreate);
        PublishMethod("Button1Click", &TMethodsForm::Button1Click);
        // A mouse event has more parameters than the notify methods above, so it is published as a
        // ready-made TMouseEvent. X and Y count from the panel's corner: a press at 7,3 logs "7,3"
        // though the panel stands at 10,60.
        PublishHandler("Panel1MouseDown", TMouseEvent([this](TObject*, TMouseButton, TShiftState, int X, int Y) {
                           Log.push_back("Panel1MouseDown at " + std::to_string(X) + "," + std::to_string(Y));
                       }));
    }
    String ClassName() const override { return "TMethodsForm"; }

    void FormCreate(TObject*) { Log.push_back("FormCreate"); }
    void Button1Click(TObject* Sender) {
        // Button1 stays null until it is bound, so the plain entry shows both that the field was
        // bound and that the sender is that same button.
        Log.push_back(Sender == Button1 ? "Button1Click" : "Button1Click from elsewhere");
    }

    // T is deduced from the pointer passed in, a member or a test's local variable, and sets the
    // class that the named component must fit.
    template <class T>
    void Bind(T*& Field, const char* Name) {
        BindComponent(Field, Name);
    }

    TButton* Button1 = nullptr;
    std::vector<String> Log;
};

TEST(FormMethods, TheLayoutsHandlersAreThePublishedMethods) {
    TMethodsForm Form(nullptr);
    Form.LoadLayoutText(Layout);
    EXPECT_EQ(Form.Log, std::vector<String>{"FormCreate"}) << "OnCreate runs once the layout is read";
    // Binding comes after loading, since the components exist only once the layout has been read.
    Form.Bind(Form.Button1, "Button1");
    TPanel* Panel1 = nullptr;
    Form.Bind(Panel1, "Panel1");
    ASSERT_NE(Form.Button1, nullptr);
    ASSERT_NE(Panel1, nullptr);

    Form.Show();
    ASSERT_TRUE(WaitUntil([&] { return Form.PaintedOnce(); }));
    // Drops the FormCreate entry, so that the final comparison sees only what the mouse input
    // caused.
    Form.Log.clear();
    MouseClick(WidgetOf(Form.Button1), 5, 5);
    MousePress(WidgetOf(Panel1), 7, 3);
    // Ends the press; the layout gives the panel no handler for it, so it adds nothing to the log.
    MouseRelease(WidgetOf(Panel1), 7, 3);
    EXPECT_EQ(Form.Log, (std::vector<String>{"Button1Click", "Panel1MouseDown at 7,3"}));
}

TEST(FormMethods, AnUnpublishedHandlerNameFailsOnItsLine) {
    TMethodsForm Form(nullptr);
    try {
        Form.LoadLayoutText("object Root: TMethodsForm\n  OnActivate = FormActivate\nend\n");
        FAIL() << "a handler the form does not publish is an error";
    } catch (const ELayoutError& E) {
        EXPECT_EQ(String(E.what()), "line 2: TMethodsForm has no method FormActivate");
    }
}

TEST(FormMethods, BindingNamesWhatIsMissingOrDoesNotFit) {
    TMethodsForm Form(nullptr);
    Form.LoadLayoutText(Layout);
    struct TCase {
        const char* Name;
        std::function<void()> Bind;
        String Message;
    };
    TButton* Button = nullptr;
    TLabel* Label = nullptr;
    // Each binding sits in a lambda so that it throws inside the loop's try block, not while the
    // table is built. Label1 is in no line of the layout; Panel1 is there, but as a TPanel asked
    // for through a TButton pointer.
    const TCase Cases[] = {
        {"Missing", [&] { Form.Bind(Label, "Label1"); }, "The layout of TMethodsForm lacks Label1"},
        {"OfAnotherClass", [&] { Form.Bind(Button, "Panel1"); },
         "Panel1 in the layout of TMethodsForm is a TPanel, which does not fit"},
    };
    for (const TCase& C : Cases) {
        try {
            C.Bind();
            // Unlike FAIL, this does not return from the test, so the remaining case still runs.
            ADD_FAILURE() << C.Name << ": binding succeeded";
        } catch (const ELayoutError& E) {
            EXPECT_EQ(String(E.what()), C.Message) << C.Name;
        }
    }
}

}  // namespace
