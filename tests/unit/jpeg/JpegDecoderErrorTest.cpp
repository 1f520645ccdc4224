/*
 * Feeds the JPEG decoder empty, foreign, damaged, oversized and unsupported data and checks that
 * it raises EInvalidGraphic with a message naming the fault. Helpers make the bad files, either by
 * altering a small picture encoded on the spot or by cutting and extending the board photograph.
 * The tables hold functions rather than bytes, so each file is built only when its test runs.
 * DecodeError then turns the exception into text that the tests compare, wholly or in part.
 */
#include "JpegFixtures.h"

#include "toolkit/private/JpegDecoder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

namespace {

using testing::HasSubstr;
using testing::StartsWith;

// Runs the decoder on bad data and returns the message it raised. Anything but
// EInvalidGraphic escapes and fails the test; an exit or abort ends the whole program.
std::string DecodeError(const TBytes& File) {
    try {
        DecodeJpeg(File.data(), File.size());
    } catch (const EInvalidGraphic& E) {
        return E.Message();
    }
    // Records the failure without leaving the function; the fatal macros work only in functions
    // returning void. The empty string returned next makes the caller's comparisons fail as well.
    ADD_FAILURE() << "decoding bad data did not raise EInvalidGraphic";
    return {};
}

TBytes RandomBytes(std::size_t Count, int MaxValue) {
    // The fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 Random(1234);
    // The distribution works on int because the standard does not allow it for byte types.
    // MaxValue is included in the range.
    std::uniform_int_distribution<int> Byte(0, MaxValue);
    TBytes Bytes(Count);
    for (uint8_t& B : Bytes) B = uint8_t(Byte(Random));
    return Bytes;
}

// A small valid picture whose frame header claims another size.
TBytes WithClaimedSize(unsigned Width, unsigned Height) {
    TBytes File = EncodeTiles(16, 16, TJpegKind::Colour, TScanOrder::Baseline);
    // Kept in a variable because FindSegment's result points to a segment in this list and is used
    // below.
    const std::vector<TSegment> Segments = HeaderSegments(File);
    const TSegment* Frame = FindSegment(Segments, 0xC0);
    if (Frame == nullptr) throw std::runtime_error("the fixture has no baseline frame header");
    const std::size_t P = Frame->PayloadOffset;  // precision, height, width, components
    // JPEG stores sizes with the high byte first: 20000 is 0x4E20 and becomes 0x4E, 0x20. Only the
    // claim changes; the scan data still describes 16 x 16 pixels.
    File[P + 1] = uint8_t(Height >> 8), File[P + 2] = uint8_t(Height);
    File[P + 3] = uint8_t(Width >> 8), File[P + 4] = uint8_t(Width);
    return File;
}

TBytes BoardPhoto() { return ReadWholeFile(KESTREL_BOARD_JPG); }

// A progressive picture whose last scan comes again and again before the end marker.
TBytes WithLastScanRepeated(int Times) {
    TBytes File = EncodeTiles(16, 16, TJpegKind::Colour, TScanOrder::Progressive);
    // Scan data stuffs every 0xFF byte, so 0xFF 0xDA found from the end is the last scan.
    std::size_t Start = File.size() - 2;
    while (Start > 0 && !(File[Start] == 0xFF && File[Start + 1] == 0xDA)) --Start;
    // The copy stops two bytes before the end, leaving out the end marker, so that repeated scans
    // do not end the picture early.
    const TBytes Scan(File.begin() + std::ptrdiff_t(Start), File.end() - 2);
    // Each copy goes in just before the end marker. Inserting can move the buffer, so the position
    // is worked out anew each time, and Scan is a separate copy that stays valid.
    for (int I = 0; I < Times; ++I) File.insert(File.end() - 2, Scan.begin(), Scan.end());
    return File;
}

struct TBadCase {
    const char* Name;
    TBytes (*Make)();
    const char* Says;  // the part of the message that tells the user what is wrong
};

class JpegDecodeRejects : public testing::TestWithParam<TBadCase> {};

TEST_P(JpegDecodeRejects, WithAClearMessage) {
    const std::string Message = DecodeError(GetParam().Make());

    EXPECT_THAT(Message, StartsWith("JPEG error: "));
    EXPECT_THAT(Message, HasSubstr(GetParam().Says));
}

INSTANTIATE_TEST_SUITE_P(
    BadData, JpegDecodeRejects,
    testing::Values(TBadCase{"Empty", [] { return TBytes{}; }, "Empty input"},
                    TBadCase{"RandomBytes", [] { return RandomBytes(2000, 255); }, "Not a JPEG file"},
                    TBadCase{"PngFile", [] { return TBytes{0x89, 'P', 'N', 'G', 13, 10, 26, 10}; },
                             "Not a JPEG file: starts with 0x89 0x50"},
                    TBadCase{"OnlyStartMarker",
                             [] {
                                 return TBytes{0xFF, 0xD8};
                             },
                             "Premature end of JPEG file"},
                    // Garbage without 0xFF bytes holds no marker, so the decoder runs out of data.
                    TBadCase{"PhotoHeaderThenGarbage",
                             [] {
                                 TBytes File = BoardPhoto();
                                 const TSegment Scan = HeaderSegments(File).back();
                                 // Keeps everything up to the end of the last header segment, the
                                 // scan header, so the garbage lies where the compressed data
                                 // should begin.
                                 File.resize(Scan.PayloadOffset + Scan.PayloadSize);
                                 const TBytes Garbage = RandomBytes(4000, 254);
                                 File.insert(File.end(), Garbage.begin(), Garbage.end());
                                 return File;
                             },
                             "Premature end of JPEG file"},
                    TBadCase{"WiderThanAllowed", [] { return WithClaimedSize(20000, 8); },
                             "Image of 20000 x 8 pixels is too large"},
                    TBadCase{"TallerThanAllowed", [] { return WithClaimedSize(8, 20000); },
                             "Image of 8 x 20000 pixels is too large"},
                    TBadCase{"MorePixelsThanAllowed", [] { return WithClaimedSize(9000, 9000); },
                             "Image of 9000 x 9000 pixels is too large"},
                    TBadCase{"BeyondTheFormatsLimit", [] { return WithClaimedSize(65535, 65535); },
                             "Maximum supported image dimension"},
                    TBadCase{"ZeroWidth", [] { return WithClaimedSize(0, 16); }, "Empty JPEG image"},
                    // Within the limits, but the scan stops long before such a picture is complete.
                    TBadCase{"LargeClaimOverLittleData", [] { return WithClaimedSize(16000, 4000); },
                             "Corrupt JPEG data: premature end of data segment"},
                    TBadCase{"TooManyScans", [] { return WithLastScanRepeated(600); },
                             "Too many scans in progressive image"},
                    TBadCase{"Cmyk", [] { return EncodeTiles(16, 16, TJpegKind::Cmyk, TScanOrder::Baseline); },
                             "CMYK images are not supported"}),
    [](const testing::TestParamInfo<TBadCase>& Info) { return Info.param.Name; });

TEST(JpegDecode, RejectsNullData) {
    try {
        // An empty vector may or may not hand out a null pointer, so the Empty case above does not
        // settle this one.
        DecodeJpeg(nullptr, 0);
        ADD_FAILURE() << "no data must raise EInvalidGraphic";
    } catch (const EInvalidGraphic& E) {
        EXPECT_EQ(E.Message(), "JPEG error: Empty input");
    }
}

// A file cut short anywhere raises, instead of showing the missing part grey.
struct TCut {
    const char* Name;
    std::size_t (*Length)(const TBytes& Photo);
};

class TruncatedPhoto : public testing::TestWithParam<TCut> {};

TEST_P(TruncatedPhoto, RaisesPrematureEnd) {
    TBytes File = BoardPhoto();
    const std::size_t Length = GetParam().Length(File);
    // Guards the arithmetic of the cuts: for a photograph under 300 bytes, size() - 300 would wrap
    // round to a huge number, and resize would try to grow the file.
    ASSERT_LT(Length, File.size());
    File.resize(Length);

    EXPECT_EQ(DecodeError(File), "JPEG error: Premature end of JPEG file");
}

std::size_t StartOfFirstScan(const TBytes& Photo) {
    // The last header segment is the scan header, so its end is the first byte of compressed data.
    const TSegment Scan = HeaderSegments(Photo).back();
    return Scan.PayloadOffset + Scan.PayloadSize;
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, TruncatedPhoto,
    testing::Values(TCut{"InsideColourProfile",
                         [](const TBytes& P) {
                             const std::vector<TSegment> Segments = HeaderSegments(P);
                             const TSegment* Profile = FindSegment(Segments, 0xE2);
                             // Without a profile the cut is at 0. The decoder then reports "Empty
                             // input" instead of a premature end, so the test fails rather than
                             // passing without having cut a profile.
                             return Profile ? Profile->PayloadOffset + Profile->PayloadSize / 2 : 0;
                         }},
                    TCut{"BeforeFirstScanData", [](const TBytes& P) { return StartOfFirstScan(P); }},
                    TCut{"InsideFirstScan", [](const TBytes& P) { return StartOfFirstScan(P) + 100; }},
                    TCut{"Halfway", [](const TBytes& P) { return P.size() / 2; }},
                    TCut{"NearTheEnd", [](const TBytes& P) { return P.size() - 300; }},
                    TCut{"WithoutEndMarker", [](const TBytes& P) { return P.size() - 2; }}),
    [](const testing::TestParamInfo<TCut>& Info) { return Info.param.Name; });

}  // namespace
