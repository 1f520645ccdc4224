#include "toolkit/private/RtfReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

bool IsValidUtf8(const String& S) {
    size_t I = 0;
    while (I < S.size()) {
        const auto B = uint8_t(S[I]);
        size_t Length = B < 0x80 ? 1 : (B >> 5) == 6 ? 2 : (B >> 4) == 14 ? 3 : (B >> 3) == 30 ? 4 : 0;
        if (Length == 0 || I + Length > S.size()) return false;
        uint32_t C = Length == 1 ? B : B & (0x7F >> Length);
        for (size_t K = 1; K < Length; ++K) {
            const auto Next = uint8_t(S[I + K]);
            if ((Next & 0xC0) != 0x80) return false;
            C = (C << 6) | (Next & 0x3F);
        }
        const uint32_t Least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (C < Least[Length] || C > 0x10FFFF || (C >= 0xD800 && C <= 0xDFFF)) return false;
        I += Length;
    }
    return true;
}

}  // namespace

// Any bytes read into a document of at least one paragraph whose text is valid UTF-8 (the
// view hands it on as such) and never grows by more than one character of three bytes per
// input byte, plus the line feeds that join paragraphs.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const TRtfDocument Doc = ReadRtf(std::string_view(reinterpret_cast<const char*>(Data), Size));
    if (Doc.Paragraphs.empty()) std::abort();
    const String Text = Doc.PlainText();
    if (!IsValidUtf8(Text) || Text.size() > 3 * Size + 1) std::abort();
    for (const TRtfParagraph& P : Doc.Paragraphs)
        for (const TRtfRun& R : P.Runs)
            if (R.Text.empty() || !IsValidUtf8(R.Text) || R.FontSize < 2 || R.FontSize > 1000 ||
                !IsValidUtf8(R.FontName))
                std::abort();
    return 0;
}
