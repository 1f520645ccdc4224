// The character codes both readers of stored text share: each code point becomes UTF-8 of
// the right length at every boundary, what is no character becomes U+FFFD, and
// hexadecimal digits read in either case and write in upper case.

#include <gtest/gtest.h>

#include "toolkit/private/TextCodes.h"

namespace {

struct TUtf8Case {
    const char* Name;
    uint32_t Code;
    String Bytes;
};

const TUtf8Case Utf8Cases[] = {
    {"Nul", 0x0, String(1, '\0')},
    {"LastOneByte", 0x7F, "\x7F"},
    {"FirstTwoBytes", 0x80, "\xC2\x80"},
    {"LastTwoBytes", 0x7FF, "\xDF\xBF"},
    {"FirstThreeBytes", 0x800, "\xE0\xA0\x80"},
    {"LastBeforeSurrogates", 0xD7FF, "\xED\x9F\xBF"},
    {"FirstSurrogateIsReplaced", 0xD800, "\xEF\xBF\xBD"},
    {"LastSurrogateIsReplaced", 0xDFFF, "\xEF\xBF\xBD"},
    {"LastThreeBytes", 0xFFFF, "\xEF\xBF\xBF"},
    {"FirstFourBytes", 0x10000, "\xF0\x90\x80\x80"},
    {"LastCodePoint", 0x10FFFF, "\xF4\x8F\xBF\xBF"},
    {"BeyondUnicodeIsReplaced", 0x110000, "\xEF\xBF\xBD"},
};

void PrintTo(const TUtf8Case& Case, std::ostream* Os) { *Os << Case.Name; }

class TAppendUtf8 : public ::testing::TestWithParam<TUtf8Case> {};

TEST_P(TAppendUtf8, AppendsTheCodePointsBytes) {
    String Out = "x";
    AppendUtf8(Out, GetParam().Code);
    EXPECT_EQ(Out, "x" + GetParam().Bytes) << "appended after what was there, nothing else changed";
}

INSTANTIATE_TEST_SUITE_P(Boundaries, TAppendUtf8, ::testing::ValuesIn(Utf8Cases),
                         [](const auto& Info) { return String(Info.param.Name); });

TEST(HexDigits, ReadInEitherCaseAndNothingElse) {
    const String Upper = "0123456789ABCDEF", Lower = "0123456789abcdef";
    for (int V = 0; V < 16; ++V) {
        EXPECT_EQ(HexDigitValue(Upper[V]), V) << Upper[V];
        EXPECT_EQ(HexDigitValue(Lower[V]), V) << Lower[V];
    }
    // The neighbours of each digit range, and bytes beyond ASCII.
    for (char C : {'/', ':', '@', 'G', '`', 'g', ' ', '\0', '\x80', '\xFF'})
        EXPECT_EQ(HexDigitValue(C), -1) << "byte " << int(static_cast<unsigned char>(C)) << " is no digit";
}

TEST(HexDigits, ByteWrittenAsTwoUpperCaseDigits) {
    EXPECT_EQ(HexByte(0x00), "00");
    EXPECT_EQ(HexByte(0x0F), "0F");
    EXPECT_EQ(HexByte(0xA0), "A0");
    EXPECT_EQ(HexByte(0xFF), "FF");
    for (int B = 0; B < 256; ++B) {
        const String S = HexByte(uint8_t(B));
        ASSERT_EQ(S.size(), 2u);
        EXPECT_EQ(HexDigitValue(S[0]) * 16 + HexDigitValue(S[1]), B) << "reads back to the same byte";
    }
}

}  // namespace
