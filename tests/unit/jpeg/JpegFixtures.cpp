/*
 * Encodes small test pictures as JPEG in memory from a fixed pattern of tiles, and lists the
 * marker segments at the head of any JPEG bytes. The encoder takes its pixels from the same tile
 * functions a test calls for its expected values, so both rest on one index formula. Segment
 * offsets count from the start of the vector that was read, and a lookup returns a pointer into
 * the caller's list, valid only while that list stays unchanged.
 */
#include "JpegFixtures.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <jpeglib.h>

const TRgb TileColours[4] = {{200, 30, 40}, {20, 180, 60}, {30, 60, 210}, {240, 240, 240}};

// At (40, 20) the column is 2 and the row 1, so the index is (2 + 2) % 4 = 0. Coordinates must not
// be negative, since % keeps the sign and the result indexes tables of four.
static int TileAt(int X, int Y) { return (X / 16 + 2 * (Y / 16)) % 4; }

TRgb TileColourAt(int X, int Y) { return TileColours[TileAt(X, Y)]; }

uint8_t TileGreyAt(int X, int Y) {
    static const uint8_t Levels[4] = {30, 90, 160, 230};
    return Levels[TileAt(X, Y)];
}

TBytes EncodeTiles(int Width, int Height, TJpegKind Kind, TScanOrder Order) {
    jpeg_compress_struct Info{};
    jpeg_error_mgr Errors{};
    // The error manager goes in before the compressor is created, because creation can already
    // report errors.
    Info.err = jpeg_std_error(&Errors);
    jpeg_create_compress(&Info);
    unsigned char* Buffer = nullptr;
    unsigned long Size = 0;
    // With a null buffer the library allocates the memory itself and leaves it to the caller to
    // free.
    jpeg_mem_dest(&Info, &Buffer, &Size);

    Info.image_width = JDIMENSION(Width);
    Info.image_height = JDIMENSION(Height);
    switch (Kind) {
        case TJpegKind::Colour:
            Info.input_components = 3;
            Info.in_color_space = JCS_RGB;
            break;
        case TJpegKind::Grey:
            Info.input_components = 1;
            Info.in_color_space = JCS_GRAYSCALE;
            break;
        case TJpegKind::Cmyk:
            Info.input_components = 4;
            Info.in_color_space = JCS_CMYK;
            break;
    }
    // The defaults depend on the input colour space set above, and would overwrite a quality or
    // progression chosen earlier.
    jpeg_set_defaults(&Info);
    jpeg_set_quality(&Info, 95, TRUE);
    if (Order == TScanOrder::Progressive) jpeg_simple_progression(&Info);
    jpeg_start_compress(&Info, TRUE);

    std::vector<JSAMPLE> Row(std::size_t(Width) * Info.input_components);
    while (Info.next_scanline < Info.image_height) {
        const int Y = int(Info.next_scanline);
        for (int X = 0; X < Width; ++X) {
            JSAMPLE* Pixel = &Row[std::size_t(X) * Info.input_components];
            const TRgb C = TileColourAt(X, Y);
            switch (Kind) {
                case TJpegKind::Colour:
                    Pixel[0] = C.R;
                    Pixel[1] = C.G;
                    Pixel[2] = C.B;
                    break;
                case TJpegKind::Grey: Pixel[0] = TileGreyAt(X, Y); break;
                case TJpegKind::Cmyk:
                    // Inks are the complement of the light, with no black: (200, 30, 40) becomes
                    // (55, 225, 215, 0).
                    Pixel[0] = 255 - C.R;
                    Pixel[1] = 255 - C.G;
                    Pixel[2] = 255 - C.B;
                    Pixel[3] = 0;
                    break;
            }
        }
        JSAMPROW Rows[1] = {Row.data()};
        jpeg_write_scanlines(&Info, Rows, 1);
    }
    jpeg_finish_compress(&Info);
    // Buffer and Size are final only after the finish call, and destroying the compressor does not
    // free the buffer.
    TBytes Result(Buffer, Buffer + Size);
    jpeg_destroy_compress(&Info);
    std::free(Buffer);
    return Result;
}

std::vector<TSegment> HeaderSegments(const TBytes& File) {
    std::vector<TSegment> Segments;
    std::size_t Pos = 2;  // after the start-of-image marker
    while (Pos + 4 <= File.size() && File[Pos] == 0xFF) {
        const uint8_t Marker = File[Pos + 1];
        // The length is big-endian and counts its own two bytes: 00 10 means 16, so 14 bytes of
        // payload, and the next marker lies 18 bytes on.
        const std::size_t Length = std::size_t(File[Pos + 2]) << 8 | File[Pos + 3];
        if (Length < 2 || Pos + 2 + Length > File.size())
            throw std::runtime_error("segment runs past the end of the file");
        Segments.push_back({Marker, Pos + 4, Length - 2});
        // Compressed data follows the scan header, so stepping on by lengths would no longer find
        // segments.
        if (Marker == 0xDA) break;
        Pos += 2 + Length;
    }
    return Segments;
}

const TSegment* FindSegment(const std::vector<TSegment>& Segments, uint8_t Marker) {
    for (const TSegment& Segment : Segments)
        if (Segment.Marker == Marker) return &Segment;
    return nullptr;
}

TBytes ReadWholeFile(const std::string& Path) {
    std::ifstream In(Path, std::ios::binary);
    if (!In) throw std::runtime_error("cannot open " + Path);
    return TBytes(std::istreambuf_iterator<char>(In), std::istreambuf_iterator<char>());
}
