#include "toolkit/private/JpegDecoder.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

// Any bytes either decode or raise EInvalidGraphic; anything else escaping, a crash, a
// sanitizer report or an exit from inside libjpeg is a fault.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    try {
        const TDecodedJpeg Picture = DecodeJpeg(Data, Size);
        const std::size_t Expected = std::size_t(Picture.Width) * Picture.Height * 4;
        if (Picture.Width <= 0 || Picture.Height <= 0 || Picture.Pixels.size() != Expected) std::abort();
    } catch (const EInvalidGraphic&) {}
    return 0;
}
