#pragma once
// JPEG decoding for pictures, with libjpeg-turbo and without Qt, so that tests and fuzzers
// can reach it without a display.

#include "toolkit/SysUtils.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// A decoded picture in the layout of a 32-bit bitmap row: bytes blue, green, red, 0xFF.
struct TDecodedJpeg {
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Pixels;  // Height rows of Width*4 bytes, top row first
};

// Decodes a whole JPEG file held in memory: baseline or progressive, grey or colour
// (YCbCr or RGB); embedded profiles and other application markers are skipped.
// Throws EInvalidGraphic, with a message that starts with "JPEG error: ", on corrupt or
// truncated data (a file or a scan that ends early is an error, not a picture padded with
// grey), on CMYK and YCCK files, and on pictures wider or taller than 16384 pixels or
// larger than 64 megapixels.
TDecodedJpeg DecodeJpeg(const uint8_t* Data, std::size_t Size);
