// The stored-layout reader: classes by registered name, properties through each class,
// references and handlers resolved once the whole tree exists, and errors that name the line.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "setupctrls/BoardImage.h"
#include "toolkit/Forms.h"
#include "toolkit/LayoutReader.h"
#include "toolkit/Menus.h"

namespace {

// A root whose one handler, ItemClick, counts its calls.
class TTestRoot : public TForm {
public:
    // The tests pass nullptr as the owner and keep the root on the stack, so it lives exactly as
    // long as the test body.
    explicit TTestRoot(TComponent* AOwner) : TForm(AOwner) {}
    // Must match the class written after "object Root:" in the layouts. The WrongRootClass case
    // shows a differing class being refused, and error texts such as "TTestRoot has no method
    // Exit2Click" carry this name too.
    String ClassName() const override { return "TTestRoot"; }
    // The reader asks here for the method behind a handler name. The returned closure holds this,
    // so it must not be called once the root is gone. An unknown name gives an empty event, which
    // the MissingHandler case expects to end as an error and not as a silently unbound handler.
    TNotifyEvent FindMethod(const String& MethodName) override {
        if (MethodName == "ItemClick") return [this](TObject*) { ++ItemClicks; };
        return nullptr;
    }
    // Public so that a test can read it after a click; it starts at 0, so 1 means exactly one call
    // since the root was made.
    int ItemClicks = 0;
};

// Yields null both when no component has the name and when it has one of a class that is not a T,
// so a single null check covers existence and type.
template <class T>
T* Find(TComponent& Root, const char* Name) {
    return dynamic_cast<T*>(Root.FindComponent(Name));
}

TEST(LayoutReader, BuildsTheTreeAndResolvesForwardReferencesAndHandlers) {
    TTestRoot Root(nullptr);
    // Board1 names Menu1 nine lines before Menu1 is declared, so the reference cannot be bound
    // while its own line is being read.
    TReader::ReadLayout(&Root,
                        "object Root: TTestRoot\n"
                        "  Caption = 'Root'\n"
                        "  object Board1: TBoardImage\n"
                        "    Menu = Menu1\n"  // the menu comes later in the layout
                        "    Left = 7\n"
                        "    object Inner1: TPanel\n"
                        "      Top = 3\n"
                        "    end\n"
                        "  end\n"
                        "  object Menu1: TMainMenu\n"
                        "    object Item1: TMenuItem\n"
                        "      Caption = '&Item'\n"
                        "      OnClick = ItemClick\n"
                        "    end\n"
                        "  end\n"
                        "end\n");
    auto* Board = Find<TBoardImage>(Root, "Board1");
    auto* Inner = Find<TPanel>(Root, "Inner1");
    auto* Menu = Find<TMainMenu>(Root, "Menu1");
    auto* Item = Find<TMenuItem>(Root, "Item1");
    // An assertion that ends the test, because the lines below dereference all four pointers.
    ASSERT_TRUE(Board && Inner && Menu && Item) << "every object of the layout exists, owned by the root";
    EXPECT_EQ(Root.Name(), "Root");
    EXPECT_EQ(Root.Caption(), "Root");
    EXPECT_EQ(Board->Parent(), &Root) << "nesting makes a control a child";
    // Inner1 was found through the root, yet its parent is the board: nesting decides the parent,
    // while the root is the one that lists every component by name.
    EXPECT_EQ(Inner->Parent(), Board);
    EXPECT_EQ(Board->Left(), 7);
    EXPECT_EQ(Inner->Top(), 3);
    EXPECT_EQ(Board->Menu(), Menu) << "a reference to a component stored later is resolved";
    // The count is asserted first, since entry 0 may only be asked for when there is one.
    ASSERT_EQ(Menu->Items()->Count(), 1);
    EXPECT_EQ(Menu->Items()->Items(0), Item) << "nesting makes a menu item an entry";
    // Runs the closure that FindMethod returned for "ItemClick", which raises ItemClicks from 0 to
    // 1.
    Item->Click();
    EXPECT_EQ(Root.ItemClicks, 1) << "a handler name binds the root's method";
    // The list's type is spelled out because the five pointers have different types and a bare
    // braced list could not deduce a common one.
    for (TComponent* C : std::initializer_list<TComponent*>{&Root, Board, Inner, Menu, Item})
        EXPECT_FALSE(C->IsLoading()) << C->Name() << " leaves the loading state once the layout is read";
}

// The registry starts empty and each unit registers its own classes; the application does
// so for the toolkit's units, so a stored layout names any standard class with nothing
// registered by the program.
TEST(LayoutReader, KnowsEveryStandardClassOfTheToolkit) {
    TTestRoot Root(nullptr);
    TReader::ReadLayout(&Root,
                        "object Root: TTestRoot\n"
                        "  object Button1: TButton\n  end\n"
                        "  object Label1: TLabel\n  end\n"
                        "  object ListBox1: TListBox\n  end\n"
                        "  object Memo1: TMemo\n  end\n"
                        "  object Panel1: TPanel\n  end\n"
                        "  object MainMenu1: TMainMenu\n"
                        "    object MenuItem1: TMenuItem\n    end\n"
                        "  end\n"
                        "  object PopupMenu1: TPopupMenu\n  end\n"
                        "end\n");
    // Each class here needs an object in the layout above that is named after it; a new class must
    // be added in both places.
    for (const char* Class :
         {"TButton", "TLabel", "TListBox", "TMemo", "TPanel", "TMainMenu", "TMenuItem", "TPopupMenu"}) {
        // Drops the leading T and appends 1: "TButton" becomes "Button", then "Button1", the
        // object's name in the layout.
        const String Name = String(Class).substr(1) + "1";
        TComponent* C = Root.FindComponent(Name);
        ASSERT_NE(C, nullptr) << Name << " was made from the layout";
        // Compares the exact class name, so an object made as a base or derived class would not
        // pass.
        EXPECT_EQ(C->ClassName(), Class) << Name << " is made as the class the layout names";
    }
}

// One faulty layout and the error it must give. Name becomes part of the test's name, so it must
// be unique and hold only letters, digits and underscores. Line counts from 1 within Text, and
// What is a fragment of the message, not the whole of it.
struct TErrorCase {
    const char* Name;
    const char* Text;
    int Line;
    const char* What;
};

const TErrorCase ErrorCases[] = {
    {"UnknownClass",
     "object Root: TTestRoot\n"
     "  object Thing1: TThing\n"
     "  end\n"
     "end\n",
     2, "unknown class TThing"},
    {"UnknownProperty",
     "object Root: TTestRoot\n"
     "  object Panel1: TPanel\n"
     "    Left = 1\n"
     "    Colour = clRed\n"
     "  end\n"
     "end\n",
     4, "TPanel has no property Colour"},
    // What a class does not publish stays refused: a radio panel shows no caption, a form
    // takes no size limits from a layout, and a limit has four names only.
    {"CaptionOfARadioPanel",
     "object Root: TTestRoot\n"
     "  object Panel1: TRadioPanel\n"
     "    Caption = 'x'\n"
     "  end\n"
     "end\n",
     3, "TRadioPanel has no property Caption"},
    {"ConstraintsOfAForm",
     "object Root: TTestRoot\n"
     "  Constraints.MinWidth = 10\n"
     "end\n",
     2, "TTestRoot has no property Constraints.MinWidth"},
    {"UnknownConstraint",
     "object Root: TTestRoot\n"
     "  object Panel1: TPanel\n"
     "    Constraints.MinDepth = 10\n"
     "  end\n"
     "end\n",
     3, "TPanel has no property Constraints.MinDepth"},
    {"HandlerOfAnotherKind",
     "object Root: TTestRoot\n"
     "  object Panel1: TPanel\n"
     "    OnMouseDown = ItemClick\n"
     "  end\n"
     "end\n",
     3, "the method ItemClick does not fit the event OnMouseDown"},
    {"NegativeBevelWidth",
     "object Root: TTestRoot\n"
     "  object Panel1: TPanel\n"
     "    BevelWidth = 0\n"
     "  end\n"
     "end\n",
     3, "BevelWidth must lie between 1 and 32767 pixels, not 0"},
    {"MaximumBelowMinimum",
     "object Root: TTestRoot\n"
     "  object Panel1: TPanel\n"
     "    Constraints.MinWidth = 50\n"
     "    Constraints.MaxWidth = 40\n"
     "  end\n"
     "end\n",
     4, "A maximum size must not lie below the minimum"},
    {"WrongValueKind",
     "object Root: TTestRoot\n"
     "  object Panel1: TPanel\n"
     "    Left = 'ten'\n"
     "  end\n"
     "end\n",
     3, "Left takes a whole number, not a string"},
    {"UnknownEnumerationValue",
     "object Root: TTestRoot\n"
     "  Caption = 'x'\n"
     "  Align = alMiddle\n"
     "end\n",
     3, "alMiddle is not a value of Align"},
    {"MissingReference",
     "object Root: TTestRoot\n"
     "  object Board1: TBoardImage\n"
     "    Menu = MainMenu9\n"
     "  end\n"
     "  object MainMenu1: TMainMenu\n"
     "  end\n"
     "end\n",
     3, "no component named MainMenu9"},
    {"ReferenceOfTheWrongClass",
     "object Root: TTestRoot\n"
     "  object Board1: TBoardImage\n"
     "    Menu = Panel1\n"
     "  end\n"
     "  object Panel1: TPanel\n"
     "  end\n"
     "end\n",
     3, "Panel1 is a TPanel, which does not fit here"},
    {"MissingHandler",
     "object Root: TTestRoot\n"
     "  object Menu1: TMainMenu\n"
     "    object Item1: TMenuItem\n"
     "      Caption = '&Exit'\n"
     "      OnClick = Exit2Click\n"
     "    end\n"
     "  end\n"
     "end\n",
     5, "TTestRoot has no method Exit2Click"},
    {"MissingResource",
     "object Root: TTestRoot\n"
     "  object Board1: TBoardImage\n"
     "    Picture.Data = resource 'nowhere.jpg'\n"
     "  end\n"
     "end\n",
     3, "resource nowhere.jpg is not compiled in"},
    {"DuplicateName",
     "object Root: TTestRoot\n"
     "  object Panel1: TPanel\n"
     "  end\n"
     "  object Panel1: TPanel\n"
     "  end\n"
     "end\n",
     4, "a component named Panel1 already exists"},
    {"ControlInsideAMenu",
     "object Root: TTestRoot\n"
     "  object Menu1: TMainMenu\n"
     "    object Panel1: TPanel\n"
     "    end\n"
     "  end\n"
     "end\n",
     3, "a main menu holds only menu entries"},
    {"WrongRootClass",
     "object Root: TPanel\n"
     "end\n",
     1, "the layout is of class TPanel, not TTestRoot"},
    {"ParseError",
     "object Root: TTestRoot\n"
     "  Caption 'x'\n"
     "end\n",
     2, "expected '='"},
    // The popup's height is worked out from the text box's: beyond a screen it is refused.
    {"MemoHeightBeyondAScreen",
     "object Root: TTestRoot\n"
     "  object Panel1: TRadioPanel\n"
     "    MemoHeight = 2147483647\n"
     "  end\n"
     "end\n",
     3, "MemoHeight must lie between 0 and 32767 pixels, not 2147483647"},
    {"NegativeMemoHeight",
     "object Root: TTestRoot\n"
     "  object Panel1: TRadioPanel\n"
     "    MemoHeight = -1\n"
     "  end\n"
     "end\n",
     3, "MemoHeight must lie between 0 and 32767 pixels, not -1"},
};

// Needs no state of its own; it ties the table's entries to the test body below.
class TLayoutErrors : public ::testing::TestWithParam<TErrorCase> {};

// Runs once per table entry, each time with a fresh root, so components left by a layout that
// failed halfway cannot disturb the next case.
TEST_P(TLayoutErrors, ErrorNamesTheLine) {
    const TErrorCase& C = GetParam();
    TTestRoot Root(nullptr);
    try {
        // Reading must throw. If it returns, FAIL ends the test; an exception of another type is
        // not caught here and fails the test as well.
        TReader::ReadLayout(&Root, C.Text);
        FAIL() << "a faulty layout must not read";
    } catch (const ELayoutError& E) {
        EXPECT_THAT(E.what(), ::testing::StartsWith("line " + std::to_string(C.Line) + ": "))
            << "the error names the line of the fault";
        EXPECT_THAT(E.what(), ::testing::HasSubstr(C.What));
    }
}

// The last argument names each case after its entry, as in
// Faults/TLayoutErrors.ErrorNamesTheLine/UnknownClass. Without it the cases would be numbered, and
// inserting an entry would renumber those after it.
INSTANTIATE_TEST_SUITE_P(Faults, TLayoutErrors, ::testing::ValuesIn(ErrorCases),
                         [](const auto& Info) { return String(Info.param.Name); });

}  // namespace
