#pragma once
// Small JPEG files made on the spot with libjpeg's compressor, and a reader of a file's
// header segments, for the decoder's tests.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

using TBytes = std::vector<uint8_t>;

struct TRgb {
    uint8_t R, G, B;
};

enum class TJpegKind { Colour, Grey, Cmyk };
enum class TScanOrder { Baseline, Progressive };

// Four flat 16 x 16 tiles repeat across the picture, so that every tile's middle keeps its
// colour through compression. Tile index: (x / 16 + 2 * (y / 16)) % 4.
extern const TRgb TileColours[4];
TRgb TileColourAt(int X, int Y);
uint8_t TileGreyAt(int X, int Y);

TBytes EncodeTiles(int Width, int Height, TJpegKind Kind, TScanOrder Order);

// A header segment: its marker code (0xC0 for SOF0, 0xE2 for APP2 ...) and where its
// payload (after the two length bytes) lies in the file.
struct TSegment {
    uint8_t Marker;
    std::size_t PayloadOffset;
    std::size_t PayloadSize;
};
// The segments from the start of the file up to and including the first start of scan.
std::vector<TSegment> HeaderSegments(const TBytes& File);
const TSegment* FindSegment(const std::vector<TSegment>& Segments, uint8_t Marker);

TBytes ReadWholeFile(const std::string& Path);
