/*
 * Checks what the parser makes of valid layouts, both as whole trees and as single values. For
 * trees, Describe turns the parsed objects into indented text with the recorded line numbers, so
 * one literal states the complete expected result and a mismatch shows as a readable difference.
 * For values, each table row is parsed as the property P of a small object and compared field by
 * field with a TLayoutValue made by the helper functions. A further test nests objects down to the
 * depth limit.
 */
#include "toolkit/LayoutParser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>

namespace {

// The kind comes first in the text, so a number and a string with the same characters differ: 304
// gives "Integer 304" and '304' gives "String <304>". The angle brackets make empty text and
// spaces at either end visible.
String Describe(const TLayoutValue& Value) {
    // Puts Left and Right around each item and a comma before each one but the first. The items
    // akLeft and akTop with "[" and "]" give "[akLeft, akTop]"; no items give just the two outer
    // marks.
    const auto Join = [&](const char* Open, const char* Close, const char* Left, const char* Right) {
        String Out = Open;
        for (size_t I = 0; I < Value.Items.size(); ++I) Out += (I ? ", " : "") + (Left + Value.Items[I] + Right);
        return Out + Close;
    };
    char Number[32];
    switch (Value.Kind) {
        case TLayoutValueKind::Integer: return "Integer " + std::to_string(Value.Integer);
        case TLayoutValueKind::Float:
            // %g drops trailing zeros, so 0.62 prints as "0.62" where std::to_string would give
            // "0.620000". It also keeps to six significant digits, which fits the buffer easily.
            std::snprintf(Number, sizeof Number, "%g", Value.Float);
            return String("Float ") + Number;
        case TLayoutValueKind::String: return "String <" + Value.Text + ">";
        case TLayoutValueKind::Identifier: return "Identifier " + Value.Text;
        case TLayoutValueKind::Set: return "Set " + Join("[", "]", "", "");
        case TLayoutValueKind::StringList: return "StringList " + Join("(", ")", "<", ">");
        case TLayoutValueKind::Resource: return "Resource <" + Value.Text + ">";
    }
    // Reached only by a kind that has no case above. Leaving out a default lets compilers that
    // check enum switches warn when a kind is added.
    return "?";
}

// One line per object and per property, indented by depth, each with the lines it records.
void Describe(const TLayoutObject& Object, const String& Indent, String& Out) {
    // The object's own line comes first, then its properties, then its children. A property
    // written after a child in the source is therefore still printed above that child.
    Out += Indent + Object.Name + ": " + Object.ClassName + " @" + std::to_string(Object.Line) + "\n";
    for (const TLayoutProperty& Property : Object.Properties)
        Out += Indent + "  " + Property.Name + " = " + Describe(Property.Value) + " @" + std::to_string(Property.Line) +
               "/" + std::to_string(Property.Value.Line) + "\n";
    // Each level adds two spaces to the indent and appends to the same Out, so the text grows in
    // depth-first order.
    for (const TLayoutObject& Child : Object.Children) Describe(Child, Indent + "  ", Out);
}

String Describe(const TLayoutObject& Object) {
    String Out;
    Describe(Object, "", Out);
    return Out;
}

TEST(LayoutParser, ReadsTheMainFormExampleIntoItsTree) {
    const char* Text = R"(object MainForm: TMainForm
  Left = 304
  Top = 76
  Caption = 'Setup'
  Color = clWhite
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  Anchors = [akLeft, akTop, akRight]
  OnCreate = FormCreate
  Tag = $04A2
  Ratio = 0.62
  Enabled = True
  object BoardImage1: TBoardImage
    Menu = MainMenu1
    Picture.Data = resource 'board.jpg'
    object ADCDIOConnectorHighlight: TBoardHighlight
      Title = '&ADC DIO Connector'
    end
  end
  object ADCDIOConnectorPanel: TRadioPanel
    Lines.Strings = (
      'ADC and DIO signals are on this 40-pin Molex Pico-Clasp connector'
      'second line')
  end
end
)";
    EXPECT_EQ(Describe(ParseLayout(Text)), R"(MainForm: TMainForm @1
  Left = Integer 304 @2/2
  Top = Integer 76 @3/3
  Caption = String <Setup> @4/4
  Color = Identifier clWhite @5/5
  Font.Height = Integer -11 @6/6
  Font.Name = String <MS Sans Serif> @7/7
  Font.Style = Set [] @8/8
  Anchors = Set [akLeft, akTop, akRight] @9/9
  OnCreate = Identifier FormCreate @10/10
  Tag = Integer 1186 @11/11
  Ratio = Float 0.62 @12/12
  Enabled = Identifier True @13/13
  BoardImage1: TBoardImage @14
    Menu = Identifier MainMenu1 @15/15
    Picture.Data = Resource <board.jpg> @16/16
    ADCDIOConnectorHighlight: TBoardHighlight @17
      Title = String <&ADC DIO Connector> @18/18
  ADCDIOConnectorPanel: TRadioPanel @21
    Lines.Strings = StringList (<ADC and DIO signals are on this 40-pin Molex Pico-Clasp connector>, <second line>) @22/22
)");
}

TEST(LayoutParser, IgnoresLayoutAndKeepsOrderAroundChildren) {
    // Keywords in any case, no indentation, comments and blank lines anywhere, a property
    // after a child, the same property name in parent and child, a trailing comment.
    const char* Text =
        "// saved by hand\n"
        "\n"
        "OBJECT Form1: TForm // the root\n"
        "Left = 1\n"
        "   object Panel1: TPanel\n"
        "Left = 2\n"
        "\tEnd\n"
        "Top = 3 // after the panel\n"
        "Object Label1: TLabel\n"
        "END\n"
        "end\n"
        "\n"
        "// the end\n";
    EXPECT_EQ(Describe(ParseLayout(Text)), R"(Form1: TForm @3
  Left = Integer 1 @4/4
  Top = Integer 3 @8/8
  Panel1: TPanel @5
    Left = Integer 2 @6/6
  Label1: TLabel @9
)");
}

// Together with the NestedTooDeep error row this fixes the limit from both sides: LayoutMaxDepth
// levels are accepted, one more is refused.
TEST(LayoutParser, AcceptsNestingUpToTheLimit) {
    String Text;
    for (int Depth = 1; Depth <= LayoutMaxDepth; ++Depth) Text += "object O" + std::to_string(Depth) + ": TPanel\n";
    for (int Depth = 1; Depth <= LayoutMaxDepth; ++Depth) Text += "end\n";
    const TLayoutObject Root = ParseLayout(Text);
    // The pointer walks inside Root, so Root has to stay alive and unchanged. Following the first
    // child is enough, because no object in this text has more than one.
    const TLayoutObject* Deepest = &Root;
    while (!Deepest->Children.empty()) Deepest = &Deepest->Children.front();
    EXPECT_EQ(Deepest->Name, "O" + std::to_string(LayoutMaxDepth));
    EXPECT_EQ(Deepest->Line, LayoutMaxDepth);
}

struct TValueCase {
    const char* Name;
    String Source;  // what follows "P = "
    TLayoutValue Expected;
};

// Starts the expected value for the helpers below. The fields that a kind does not use keep their
// defaults, and the test compares those too, so the parser must leave them alone. Line defaults to
// 2 because the test puts P on the second line of its text.
TLayoutValue Value(TLayoutValueKind Kind, int Line = 2) {
    TLayoutValue V;
    V.Kind = Kind;
    V.Line = Line;
    return V;
}
TLayoutValue Int(int64_t N) {
    TLayoutValue V = Value(TLayoutValueKind::Integer);
    V.Integer = N;
    return V;
}
TLayoutValue Real(double D) {
    TLayoutValue V = Value(TLayoutValueKind::Float);
    V.Float = D;
    return V;
}
// For the kinds that carry their content in Text: strings, identifiers and resources. A value that
// starts below the property name passes its own Line.
TLayoutValue Named(TLayoutValueKind Kind, String S, int Line = 2) {
    TLayoutValue V = Value(Kind, Line);
    V.Text = std::move(S);
    return V;
}
// For sets and string lists, which carry their content in Items.
TLayoutValue Listed(TLayoutValueKind Kind, std::vector<String> Items) {
    TLayoutValue V = Value(Kind);
    V.Items = std::move(Items);
    return V;
}

constexpr auto Str = TLayoutValueKind::String;
constexpr auto Ident = TLayoutValueKind::Identifier;
constexpr auto Set = TLayoutValueKind::Set;
constexpr auto List = TLayoutValueKind::StringList;
constexpr auto Res = TLayoutValueKind::Resource;

const TValueCase ValueCases[] = {
    {"Decimal", "304", Int(304)},
    {"NegativeDecimal", "-11", Int(-11)},
    {"PlusSignedDecimal", "+7", Int(7)},
    {"Hex", "$04A2", Int(0x04A2)},
    {"LowerCaseHex", "$ff", Int(255)},
    {"NegativeHex", "-$10", Int(-16)},
    {"LargestInteger", "9223372036854775807", Int(std::numeric_limits<int64_t>::max())},
    {"SmallestInteger", "-9223372036854775808", Int(std::numeric_limits<int64_t>::min())},
    {"LargestHex", "$7FFFFFFFFFFFFFFF", Int(std::numeric_limits<int64_t>::max())},
    {"Float", "0.62", Real(0.62)},
    {"NegativeFloatWithExponent", "-1.5e-3", Real(-1.5e-3)},
    {"FloatWithSignedUpperExponent", "2.5E+2", Real(250)},
    {"QuotedString", "'Setup'", Named(Str, "Setup")},
    {"EmptyString", "''", Named(Str, "")},
    {"DoubledQuote", "'It''s'", Named(Str, "It's")},
    {"OnlyAQuote", "''''", Named(Str, "'")},
    {"CommentMarkInsideString", "'a // b' // comment", Named(Str, "a // b")},
    {"CharCodesJoinQuotedPieces", "'a'#9'b'", Named(Str, "a\tb")},
    {"CharCodesOnly", "#13#10", Named(Str, "\r\n")},
    {"CharCodeTwoByteUtf8", "#181", Named(Str, "\xC2\xB5")},
    {"CharCodeFourByteUtf8", "'x'#128512", Named(Str, "x\xF0\x9F\x98\x80")},
    {"RawUtf8InQuotes",
     "'5 \xC2\xB5"
     "A'",
     Named(Str,
           "5 \xC2\xB5"
           "A")},
    {"ConcatenatedAcrossLines", "'first ' +\n    'second'", Named(Str, "first second")},
    {"PlusStartingTheNextLine", "'a'\n    + 'b'#33", Named(Str, "ab!")},
    {"StringStartingOnTheNextLine", "\n    'long' +\n    ' text'", Named(Str, "long text", 3)},
    {"Identifier", "clWhite", Named(Ident, "clWhite")},
    {"Boolean", "True", Named(Ident, "True")},
    {"DottedReference", "Form1.Menu", Named(Ident, "Form1.Menu")},
    {"EmptySet", "[]", Listed(Set, {})},
    {"Set", "[akLeft, akTop, akRight]", Listed(Set, {"akLeft", "akTop", "akRight"})},
    {"SetAcrossLines", "[akLeft,\n    akTop]", Listed(Set, {"akLeft", "akTop"})},
    {"EmptyStringList", "()", Listed(List, {})},
    {"StringList", "( 'a' 'b' )", Listed(List, {"a", "b"})},
    {"StringListWithJoinedItems", "(\n    'x' + 'y'\n    'z'#9 '')", Listed(List, {"xy", "z\t", ""})},
    {"Resource", "resource 'board.jpg'", Named(Res, "board.jpg")},
    {"ResourceKeywordInCapitals", "RESOURCE 'logo.png'", Named(Res, "logo.png")},
};

class LayoutValue : public testing::TestWithParam<TValueCase> {};

TEST_P(LayoutValue, IsReadAsItsKind) {
    const TValueCase& Case = GetParam();
    const TLayoutObject Root = ParseLayout("object A: TA\n  P = " + Case.Source + "\nend\n");
    // Stops the test before Properties[0] is read from a list that may be empty.
    ASSERT_EQ(Root.Properties.size(), 1u);
    const TLayoutValue& Got = Root.Properties[0].Value;
    const TLayoutValue& Want = Case.Expected;
    EXPECT_EQ(Got.Kind, Want.Kind) << Describe(Got);
    EXPECT_EQ(Got.Integer, Want.Integer);
    // Allows a difference of a few units in the last place. For kinds other than Float it compares
    // the untouched defaults.
    EXPECT_DOUBLE_EQ(Got.Float, Want.Float);
    EXPECT_EQ(Got.Text, Want.Text);
    EXPECT_EQ(Got.Items, Want.Items);
    EXPECT_EQ(Got.Line, Want.Line) << "a value records the line where it starts";
}

INSTANTIATE_TEST_SUITE_P(Kinds, LayoutValue, testing::ValuesIn(ValueCases),
                         [](const auto& Info) { return String(Info.param.Name); });

}  // namespace
