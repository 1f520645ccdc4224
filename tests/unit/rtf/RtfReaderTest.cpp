/*
 * Feeds RTF strings to ReadRtf and compares the resulting paragraphs and runs with a compact text
 * form made by Describe. Most cases are table rows of name, input and expected description, all
 * run through one parameterised test, with well-formed and malformed input in separate groups.
 * Describe writes only what differs from the default format, so an unexpected attribute shows up
 * as extra text in the comparison. The separate tests at the end cover nesting depth and the
 * joining of paragraphs into plain text.
 */
#include "toolkit/private/RtfReader.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

// One line per paragraph: its alignment mark, then each run as [format|text].
String Describe(const TRtfDocument& Doc) {
    // Builds the string that the expected values are written in: a bold run "a" of size 40 in a
    // centred paragraph becomes "C:[b fs40 |a]" and a line feed. A paragraph without runs gives
    // the line feed alone.
    String Out;
    for (const TRtfParagraph& P : Doc.Paragraphs) {
        // Left alignment gets no mark, so a missing prefix in an expected value also asserts that
        // the alignment is none of the other three.
        Out += P.Alignment == raCenter ? "C:" : P.Alignment == raRight ? "R:" : P.Alignment == raJustify ? "J:" : "";
        for (const TRtfRun& R : P.Runs) {
            Out += "[";
            if (R.Bold) Out += "b ";
            // RTF sizes are in half-points, so the omitted default of 24 means 12 points.
            if (R.FontSize != 24) Out += "fs" + std::to_string(R.FontSize) + " ";
            // clWindowText stands for text without a colour of its own. Black from a colour table
            // would be printed as #000000 unless it equals that constant.
            if (R.Color != clWindowText) {
                // The output needs nine bytes: "#", six hex digits, a space and the terminating
                // zero.
                char Hex[16];
                std::snprintf(Hex, sizeof Hex, "#%02X%02X%02X ", GetRValue(R.Color), GetGValue(R.Color),
                              GetBValue(R.Color));
                Out += Hex;
            }
            if (!R.FontName.empty()) Out += "'" + R.FontName + "' ";
            Out += "|" + R.Text + "]";
        }
        Out += "\n";
    }
    return Out;
}

struct TCase {
    const char* Name;
    const char* Rtf;
    const char* Expected;
};

// GoogleTest finds this overload by argument type and prints the case name in its messages in
// place of the raw bytes of the struct.
void PrintTo(const TCase& C, std::ostream* Os) { *Os << C.Name; }

class RtfReading : public ::testing::TestWithParam<TCase> {};

TEST_P(RtfReading, GivesTheDocumentAsWritten) {
    const TCase& C = GetParam();
    // The whole description is compared at once, so a run that is split or merged differently
    // fails even when the text is right.
    EXPECT_EQ(Describe(ReadRtf(C.Rtf)), C.Expected) << "from " << C.Rtf;
}

INSTANTIATE_TEST_SUITE_P(
    WellFormed, RtfReading,
    ::testing::Values(
        TCase{"PlainText", R"({\rtf1\ansi Hello, world.})", "[|Hello, world.]\n"},
        TCase{"DelimitingSpaceBelongsToTheWord", R"({\rtf1\b Bold\b0  plain})", "[b |Bold][| plain]\n"},
        TCase{"GroupRestoresTheFormat", R"({\rtf1 a{\b b\fs40 c}d})", "[|a][b |b][b fs40 |c][|d]\n"},
        TCase{"ExplicitBoldOne", R"({\rtf1\b1 x\b0 y})", "[b |x][|y]\n"},
        TCase{"SourceLineEndsAreIgnored", "{\\rtf1 A\r\nB\n\\par\r\nC}", "[|AB]\n[|C]\n"},
        TCase{"EmptyParagraphsStay", R"({\rtf1 A\par\par B})", "[|A]\n\n[|B]\n"},
        TCase{"LineBreakAndTab", R"({\rtf1 A\line B\tab C})", "[|A\nB\tC]\n"},
        TCase{"TypographicSymbols", R"({\rtf1\emdash\endash\bullet\lquote\rquote\ldblquote\rdblquote})",
              "[|\u2014\u2013\u2022\u2018\u2019\u201C\u201D]\n"},
        TCase{"TwoSpacesAfterAWordLeaveOne", R"({\rtf1 group \emdash  the})", "[|group \u2014 the]\n"},
        TCase{"ControlSymbols", R"({\rtf1 \{a\}\\b\~c})", "[|{a}\\b\u00A0c]\n"},
        TCase{"HexEscapesAreCodePage1252", R"({\rtf1 \'80\'e9\'93\'9f})", "[|\u20AC\u00E9\u201C\u0178]\n"},
        TCase{"RawHighBytesAreCodePage1252", "{\\rtf1 caf\xE9}", "[|caf\u00E9]\n"},
        TCase{"UnicodeSkipsOneFallback", R"({\rtf1 \u8364?x})", "[|\u20ACx]\n"},
        TCase{"UnicodeNegativeIsUnsigned16", R"({\rtf1 \u-4064?})", "[|\uF020]\n"},
        TCase{"SurrogatePairJoins", R"({\rtf1 \u-10179?\u-8704?!})", "[|\U0001F600!]\n"},
        TCase{"UcSetsTheFallbackLength", R"({\rtf1\uc2\u233 xxY\uc0\u233 Z})", "[|\u00E9Y\u00E9Z]\n"},
        TCase{"FallbackEscapeCountsOnce", R"({\rtf1 \u233\'e9Z})", "[|\u00E9Z]\n"},
        TCase{"FallbackEndsAtABrace", R"({\rtf1\uc3 \u233{x}y})", "[|\u00E9xy]\n"},
        TCase{
            "FontAndColourTables",
            R"({\rtf1{\fonttbl{\f0\fswiss\fprq2 Verdana;}{\f1 Courier New;}}{\colortbl;\red255\green0\blue0;}\f1\cf1 red\cf0  auto})",
            "[#FF0000 'Courier New' |red]['Courier New' | auto]\n"},
        TCase{"DefaultFontFromDeff", R"({\rtf1\deff0{\fonttbl{\f0 Tahoma;}}x})", "['Tahoma' |x]\n"},
        TCase{"ColourZeroCanBeAColour", R"({\rtf1{\colortbl\red64\green64\blue64;}\cf0 g})", "[#404040 |g]\n"},
        TCase{"ColourBeyondTheTableIsDefault", R"({\rtf1{\colortbl;}\cf7 x})", "[|x]\n"},
        TCase{"StarredDestinationsAreSkipped", R"({\rtf1{\*\generator Writer 1.0;}{\*\unknown {nested} text}Body})",
              "[|Body]\n"},
        TCase{"KnownDestinationsAreSkipped", R"({\rtf1{\info{\title T}{\author A}}{\stylesheet{\s0 Normal;}}Body})",
              "[|Body]\n"},
        TCase{"BinaryDataIsSkipped", R"({\rtf1 A\bin3 {}\B})", "[|AB]\n"},
        TCase{"PlainResetsTheCharacterFormat", R"({\rtf1\b\fs40 x\plain y})", "[b fs40 |x][|y]\n"},
        TCase{"LastParagraphKeepsItsAlignment", R"({\rtf1\qc A})", "C:[|A]\n"},
        TCase{"PardResetsTheAlignment", R"({\rtf1\qc A\par\qr B\par\pard C})", "C:[|A]\nR:[|B]\n[|C]\n"},
        TCase{"UnknownWordsAreIgnored", R"({\rtf1\viewkind4\deflang1033\i x})", "[|x]\n"},
        TCase{"TextAfterTheDocumentIsIgnored", R"({\rtf1 in}out)", "[|in]\n"},
        TCase{"EmptyDocumentHasOneParagraph", R"({\rtf1})", "\n"}),
    [](const auto& Info) { return String(Info.param.Name); });

INSTANTIATE_TEST_SUITE_P(Malformed, RtfReading,
                         ::testing::Values(TCase{"UnclosedGroups", R"({\rtf1 {\b Bold)", "[b |Bold]\n"},
                                           TCase{"StrayClosingBraces", R"(}}{\rtf1 x})", "[|x]\n"},
                                           TCase{"NotRtfAtAll", "just text", "[|just text]\n"},
                                           TCase{"TruncatedEscape", R"({\rtf1 ok\'e)", "[|oke]\n"},
                                           TCase{"EscapeWithoutHex", R"({\rtf1 \'zz})", "[|zz]\n"},
                                           TCase{"BackslashAtTheEnd", "{\\rtf1 ok\\", "[|ok]\n"},
                                           TCase{"LoneHighSurrogate", R"({\rtf1 \u-10179?A})", "[|\uFFFDA]\n"},
                                           TCase{"LoneLowSurrogate", R"({\rtf1 \u-8704?A})", "[|\uFFFDA]\n"},
                                           TCase{"UnicodeOutOfRange", R"({\rtf1 \u70000?A})", "[|\uFFFDA]\n"},
                                           TCase{"HugeParameters", R"({\rtf1\fs99999999999999 x\fs-5 y})",
                                                 "[fs1000 |x][|y]\n"},
                                           TCase{"BinaryLongerThanTheInput", R"({\rtf1 A\bin999 xyz)", "[|A]\n"},
                                           TCase{"ControlBytesAreDropped", "{\\rtf1 a\x01\x7F\\'00b}", "[|ab]\n"}),
                         [](const auto& Info) { return String(Info.param.Name); });

TEST(RtfReading, GroupsDeeperThanTheLimitAreReadAsText) {
    // Fifty groups more than the limit, on top of the document's own group, so the reader must
    // cope with braces it can't give a saved format to.
    const int Depth = RtfMaxDepth + 50;
    // The closing braces match the opening ones exactly. If the surplus ones closed real groups,
    // the document group would end early and " after" would be dropped as text behind the
    // document.
    String Rtf = R"({\rtf1 )" + String(Depth, '{') + R"(\b deep)" + String(Depth, '}') + " after}";
    EXPECT_EQ(Describe(ReadRtf(Rtf)), "[b |deep][| after]\n")
        << "the format of a group beyond the limit lasts until the innermost real group closes";
}

TEST(RtfReading, VeryDeepNestingDoesNotExhaustTheStack) {
    // A reader that called itself for each group would need 200000 nested calls here. The input
    // also has no \rtf1 header, yet its one letter must come through.
    String Rtf = String(200000, '{') + "x" + String(200000, '}');
    EXPECT_EQ(ReadRtf(Rtf).PlainText(), "x");
}

TEST(RtfReading, PlainTextJoinsParagraphsWithLineFeeds) {
    // Both \par and \line come out as a line feed, so plain text can't tell a new paragraph from a
    // line break. No line feed follows the last paragraph.
    EXPECT_EQ(ReadRtf(R"({\rtf1 one\par two\line three})").PlainText(), "one\ntwo\nthree");
}

}  // namespace
