/*
 * Quotes strings for use in a layout and parses them back, expecting the same bytes. Each table
 * row goes through QuoteLayoutString, becomes the property S of a small object, and is read again
 * by ParseLayout. A separate test pins the exact quoted text.
 */
#include "toolkit/LayoutParser.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;

struct TQuoteCase {
    const char* Name;
    // Held as a String so that the NulByte row keeps all three bytes instead of ending at the
    // zero.
    String Value;
};

const TQuoteCase QuoteCases[] = {
    {"Empty", ""},
    {"Plain", "Setup"},
    {"EmbeddedQuote", "It's"},
    {"OnlyQuotes", "''"},
    {"Tab", "a\tb"},
    {"LeadingAndTrailingControls", "\tx\n"},
    {"OnlyControls", "\r\n"},
    {"MicroSign", "\xC2\xB5"},
    {"MixedNonAscii",
     "5 \xC2\xB5"
     "A \xCE\xA9 'x'"},
    {"NulByte", "a\0b"s},
    {"Delete", "\x7F"},
    {"CommentMark", "// not a comment"},
};

class QuotedString : public testing::TestWithParam<TQuoteCase> {};

TEST_P(QuotedString, ReadsBackToTheSameBytes) {
    const String Quoted = QuoteLayoutString(GetParam().Value);
    for (const char C : Quoted)
        EXPECT_GE(static_cast<unsigned char>(C), 0x20) << "a quoted string stays on one line: " << Quoted;
    const TLayoutObject Root = ParseLayout("object A: TA\n  S = " + Quoted + "\nend\n");
    ASSERT_EQ(Root.Properties.size(), 1u);
    EXPECT_EQ(Root.Properties[0].Value.Kind, TLayoutValueKind::String) << Quoted;
    EXPECT_EQ(Root.Properties[0].Value.Text, GetParam().Value) << Quoted;
}

INSTANTIATE_TEST_SUITE_P(Strings, QuotedString, testing::ValuesIn(QuoteCases),
                         [](const auto& Info) { return String(Info.param.Name); });

// Reading back would also accept other spellings, such as empty quotes around a code, so the exact
// form is fixed here.
TEST(QuotedStringForm, DoublesQuotesAndWritesControlsAsCodes) {
    EXPECT_EQ(QuoteLayoutString(""), "''");
    EXPECT_EQ(QuoteLayoutString("It's"), "'It''s'");
    EXPECT_EQ(QuoteLayoutString("a\tb"), "'a'#9'b'");
    EXPECT_EQ(QuoteLayoutString("\r\n"), "#13#10");
}

}  // namespace
