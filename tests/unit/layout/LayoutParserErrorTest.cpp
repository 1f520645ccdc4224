/*
 * Feeds the layout parser one malformed text per table row and checks the error it throws. A row
 * holds the text, the line number the message must name and a fragment of its wording. The number
 * is matched together with the start of the message, the wording only as a substring, so a message
 * can gain detail without breaking a row. Two helpers build the texts that follow a pattern: one
 * property wrapped in an object, and objects nested to a given depth.
 */
#include "toolkit/LayoutParser.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

struct TErrorCase {
    const char* Name;
    // A String rather than a character pointer, so that a row can hold a zero byte in the middle
    // of its text, as NulByte does with the s suffix.
    String Text;
    int Line;          // the line the message must name
    const char* What;  // part of the message that says what was expected
};

// The text of an object wrapped around one property line, so the property is on line 2.
String WithProperty(const String& Line) { return "object A: TA\n  " + Line + "\nend\n"; }

// Writes all the headers first, one per line, and then as many end lines. The header at depth N
// therefore stands on line N, which is why the row for nesting too deep expects line
// LayoutMaxDepth + 1.
String Nested(int Depth) {
    String Text;
    for (int I = 1; I <= Depth; ++I) Text += "object O" + std::to_string(I) + ": TPanel\n";
    for (int I = 1; I <= Depth; ++I) Text += "end\n";
    return Text;
}

const TErrorCase ErrorCases[] = {
    {"EmptyText", "", 1, "expected 'object'"},
    {"OnlyComments", "// nothing\n\n// here\n", 3, "expected 'object'"},
    {"EndWithoutObject", "\nend\n", 2, "expected 'object'"},
    {"MissingColon", "object A TA\nend\n", 1, "expected ':' after object name 'A'"},
    {"ClassOnTheNextLine", "object A:\n  TA\nend\n", 1, "expected a class name"},
    {"DottedObjectName", "object A.B: TA\nend\n", 1, "expected an object name"},
    {"PropertyOnTheHeaderLine", "object A: TA Left = 1\nend\n", 1, "expected end of line after class name 'TA'"},
    {"MissingEquals", "object A: TA\n  Left = 1\n  Caption 'x'\nend\n", 3,
     "expected '=' after property name 'Caption'"},
    {"EqualsOnTheNextLine", "object A: TA\n  Caption\n  = 'x'\nend\n", 2, "expected '=' after property name 'Caption'"},
    {"PropertyNameIsANumber", WithProperty("5 = 1"), 2, "expected a property name, 'object' or 'end'"},
    {"MissingValueBeforeEnd", "object A: TA\n  Left =\nend\n", 2, "expected a value after '=' for property 'Left'"},
    {"MissingValueAtEndOfFile", "object A: TA\n  Left =", 2, "expected a value after '='"},
    {"TwoValuesOnALine", WithProperty("Caption = 'a' 'b'"), 2,
     "expected end of line after the value of property 'Caption'"},
    {"SpaceBeforeCharCode", WithProperty("Caption = 'a' #9"), 2, "expected end of line after the value"},
    {"UnterminatedString", "object A: TA\n  Caption = 'abc\n  Left = 1\nend\n", 2, "unterminated string"},
    {"UnterminatedStringInList", "object A: TA\n  Lines.Strings = (\n    'one'\n    'two\n  )\nend\n", 4,
     "unterminated string"},
    {"UnterminatedStringAtEndOfFile", "object A: TA\n  Caption = 'abc", 2, "unterminated string"},
    {"PlusWithoutString", "object A: TA\n  Caption = 'a' +\nend\n", 2, "expected a string after '+'"},
    {"IntegerOverflow", WithProperty("Tag = 9223372036854775808"), 2, "fits in 64 bits"},
    {"NegativeIntegerOverflow", WithProperty("Tag = -9223372036854775809"), 2, "fits in 64 bits"},
    {"HexOverflow", WithProperty("Tag = $8000000000000000"), 2, "fits in 64 bits"},
    {"HugeHex", WithProperty("Tag = $1000000000000000000000"), 2, "fits in 64 bits"},
    {"LettersAfterDigits", WithProperty("Tag = 12ab"), 2, "expected a number, found '12ab'"},
    {"FloatWithoutFraction", WithProperty("Ratio = 1."), 2, "expected a number"},
    {"ExponentWithoutPoint", WithProperty("Ratio = 1e5"), 2, "expected a number"},
    {"ExponentWithoutDigits", WithProperty("Ratio = 1.5e+"), 2, "expected a number"},
    {"FloatOutOfRange", WithProperty("Ratio = 1.0e999"), 2, "range of a double"},
    {"DollarWithoutDigits", WithProperty("Tag = $"), 2, "expected hexadecimal digits"},
    {"HashWithoutDigits", WithProperty("Caption = 'a'#"), 2, "expected a decimal character code"},
    {"CharCodeBeyondUnicode", WithProperty("Caption = #1114112"), 2, "expected a Unicode code point"},
    {"CharCodeIsASurrogate", WithProperty("Caption = #55296"), 2, "expected a Unicode code point"},
    {"UnclosedSet", "object A: TA\n  Anchors = [akLeft, akTop\n  Caption = 'x'\nend\n", 3, "expected ',' or ']'"},
    {"TrailingCommaInSet", WithProperty("Anchors = [akLeft,]"), 2, "expected an identifier in the set"},
    {"NumberInSet", WithProperty("Anchors = [1]"), 2, "expected an identifier in the set"},
    {"UnclosedList", "object A: TA\n  Lines.Strings = (\n    'a'\nend\n", 4, "expected a string or ')'"},
    {"IdentifierInList", WithProperty("Lines.Strings = ('a' b)"), 2, "expected a string or ')'"},
    {"ResourceWithoutName", WithProperty("Picture.Data = resource board"), 2, "expected a resource name string"},
    {"StrayCharacter", WithProperty("Left = 1 %"), 2, "found '%'"},
    {"NulByte", "object A: TA\n  Left = \0\nend\n"s, 2, "found byte $00"},
    {"NonAsciiName", WithProperty("\xC2\xB5 = 1"), 2, "found byte $C2"},
    {"DuplicateProperty", "object A: TA\n  Left = 1\n  Top = 2\n  Left = 3\nend\n", 4,
     "'Left' was already set on line 2"},
    {"DuplicateInAnotherCase", "object A: TA\n  Font.Name = 'x'\n  font.name = 'y'\nend\n", 3,
     "'font.name' was already set on line 2"},
    {"RootWithoutEnd", "object A: TA\n  Left = 1\n  object B: TB\n  end\n", 1, "expected 'end' to close object 'A'"},
    {"ChildWithoutEnd", "object A: TA\n  object B: TB\n    Top = 2\n", 2, "expected 'end' to close object 'B'"},
    {"TextAfterEnd", "object A: TA\nend junk\n", 2, "expected end of line after 'end'"},
    {"SecondRootObject", "object A: TA\nend\nobject B: TB\nend\n", 3, "expected end of file"},
    {"NestedTooDeep", Nested(LayoutMaxDepth + 1), LayoutMaxDepth + 1, "nested at most"},
};

class LayoutError : public testing::TestWithParam<TErrorCase> {};

TEST_P(LayoutError, NamesTheLineAndWhatWasExpected) {
    const TErrorCase& Case = GetParam();
    // FAIL is reached only when ParseLayout returns normally; it records the failure and leaves
    // the test. An exception of an unrelated type is not caught here, and googletest reports it as
    // a failure of its own.
    try {
        ParseLayout(Case.Text);
        FAIL() << "the layout was accepted";
    } catch (const ELayoutError& Error) {
        EXPECT_THAT(Error.Message(), testing::StartsWith("line " + std::to_string(Case.Line) + ": "));
        EXPECT_THAT(Error.Message(), testing::HasSubstr(Case.What));
    }
}

// The row's Name becomes part of the test name, so it must be unique in the table and made of
// letters and digits only.
INSTANTIATE_TEST_SUITE_P(Cases, LayoutError, testing::ValuesIn(ErrorCases),
                         [](const auto& Info) { return String(Info.param.Name); });

}  // namespace
