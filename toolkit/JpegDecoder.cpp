#include "toolkit/private/JpegDecoder.h"

#include <algorithm>
#include <csetjmp>
#include <type_traits>

// jpeglib.h needs FILE and size_t declared before it.
#include <cstdio>
#include <jpeglib.h>
#include <jerror.h>

#if !defined(JCS_ALPHA_EXTENSIONS)
#error "libjpeg-turbo with the alpha colour-space extensions is required"
#endif

namespace {

constexpr int MaxSide = 16384;
constexpr uint64_t MaxPixels = 64ull * 1024 * 1024;
// libjpeg keeps the coefficients of a whole progressive picture: 384 MB at the pixel limit
// with full-resolution colour. Past this it asks for a backing store, which this build of
// the library does not have, so the request fails instead of exhausting memory.
constexpr long MaxLibraryMemory = 512l * 1024 * 1024;
// Every scan of a progressive picture passes over the whole picture; a forged file with
// thousands of tiny scans would keep the decoder busy for minutes.
constexpr int MaxScans = 500;
constexpr int BytesPerPixel = 4;

// Everything libjpeg touches, as plain data: a longjmp out of the library may then leave
// any frame between the library and the setjmp without skipping a destructor.
struct TJpegSession {
    jpeg_decompress_struct Info;  // first, so the library's pointer leads back to the session
    jpeg_error_mgr Errors;
    jpeg_progress_mgr Progress;
    std::jmp_buf Escape;
    char Message[JMSG_LENGTH_MAX];
};
static_assert(std::is_standard_layout_v<TJpegSession>);

TJpegSession& SessionOf(j_common_ptr Common) {
    return *reinterpret_cast<TJpegSession*>(reinterpret_cast<void*>(Common));
}

// Replaces the library's error_exit, which would end the process.
[[noreturn]] void EscapeWithLibraryMessage(j_common_ptr Common) {
    TJpegSession& Session = SessionOf(Common);
    Common->err->format_message(Common, Session.Message);
    std::longjmp(Session.Escape, 1);
}

// The library prints warnings to stderr by default; two of them matter here. When the file
// or a scan's data ends early the library warns, pads the rest with grey and carries on,
// which would show a truncated file as a picture with a grey lower part. Other damage it
// warns about leaves a whole picture and is tolerated.
void OnLibraryMessage(j_common_ptr Common, int Level) {
    const int Code = Common->err->msg_code;
    if (Level < 0 && (Code == JWRN_JPEG_EOF || Code == JWRN_HIT_MARKER)) EscapeWithLibraryMessage(Common);
}

void OnProgress(j_common_ptr Common) {
    TJpegSession& Session = SessionOf(Common);
    if (Session.Info.input_scan_number > MaxScans) {
        std::snprintf(Session.Message, sizeof Session.Message, "Too many scans in progressive image (more than %d)",
                      MaxScans);
        std::longjmp(Session.Escape, 1);
    }
}

// The two functions below are the only frames that call into libjpeg. Each returns False
// with Session.Message set when the library gave up; they hold no C++ objects of their own.

bool ReadHeader(TJpegSession& Session, const uint8_t* Data, std::size_t Size) {
    if (setjmp(Session.Escape)) return false;
    jpeg_create_decompress(&Session.Info);
    Session.Info.mem->max_memory_to_use = MaxLibraryMemory;
    Session.Info.progress = &Session.Progress;
    jpeg_mem_src(&Session.Info, Data, static_cast<unsigned long>(Size));
    jpeg_read_header(&Session.Info, TRUE);
    return true;
}

// Rows are allocated as they arrive, so that a forged header claiming a large picture over
// a few bytes of data fails before the whole buffer has been committed.
bool ReadPixels(TJpegSession& Session, std::vector<uint8_t>& Pixels) {
    if (setjmp(Session.Escape)) return false;
    jpeg_decompress_struct& Info = Session.Info;
    // Unlike the BGRX layout, whose fourth byte the library leaves undefined, BGRA sets it
    // to 0xFF: the opaque fourth byte that 32-bit bitmap rows carry.
    Info.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&Info);
    if (Info.output_components != BytesPerPixel) {
        std::snprintf(Session.Message, sizeof Session.Message, "Unexpected output of %d components",
                      Info.output_components);
        return false;
    }
    const std::size_t Stride = std::size_t(Info.output_width) * BytesPerPixel;
    JDIMENSION RowsAllocated = 0;
    while (Info.output_scanline < Info.output_height) {
        if (Info.output_scanline == RowsAllocated) {
            RowsAllocated = std::min<JDIMENSION>(Info.output_height, std::max<JDIMENSION>(64, RowsAllocated * 2));
            Pixels.resize(RowsAllocated * Stride);
        }
        constexpr int Batch = 16;
        JSAMPROW Rows[Batch];
        const JDIMENSION Count = std::min<JDIMENSION>(Batch, RowsAllocated - Info.output_scanline);
        for (JDIMENSION Row = 0; Row < Count; ++Row) Rows[Row] = Pixels.data() + (Info.output_scanline + Row) * Stride;
        jpeg_read_scanlines(&Info, Rows, Count);
    }
    jpeg_finish_decompress(&Info);
    return true;
}

[[noreturn]] void Fail(const char* Reason) { throw EInvalidGraphic(String("JPEG error: ") + Reason); }

}  // namespace

TDecodedJpeg DecodeJpeg(const uint8_t* Data, std::size_t Size) {
    if (Data == nullptr || Size == 0) Fail("Empty input");

    TJpegSession Session{};
    Session.Info.err = jpeg_std_error(&Session.Errors);
    Session.Errors.error_exit = EscapeWithLibraryMessage;
    Session.Errors.emit_message = OnLibraryMessage;
    Session.Progress.progress_monitor = OnProgress;
    // The library tolerates destroying an object whose creation or decoding was cut short.
    struct TDestroyer {
        jpeg_decompress_struct* Info;
        ~TDestroyer() { jpeg_destroy_decompress(Info); }
    } Destroyer{&Session.Info};

    if (!ReadHeader(Session, Data, Size)) Fail(Session.Message);

    const jpeg_decompress_struct& Info = Session.Info;
    // Turning ink into screen colours needs the printer's profile; without it the colours
    // would be wrong, and a picture for the screen is never stored as CMYK.
    if (Info.jpeg_color_space == JCS_CMYK || Info.jpeg_color_space == JCS_YCCK) Fail("CMYK images are not supported");
    if (Info.image_width > MaxSide || Info.image_height > MaxSide ||
        uint64_t(Info.image_width) * Info.image_height > MaxPixels) {
        char Reason[128];
        std::snprintf(Reason, sizeof Reason,
                      "Image of %u x %u pixels is too large (at most %d on a side and %llu "
                      "megapixels)",
                      unsigned(Info.image_width), unsigned(Info.image_height), MaxSide,
                      static_cast<unsigned long long>(MaxPixels / (1024 * 1024)));
        Fail(Reason);
    }

    TDecodedJpeg Result;
    if (!ReadPixels(Session, Result.Pixels)) Fail(Session.Message);
    Result.Width = int(Info.output_width);
    Result.Height = int(Info.output_height);
    return Result;
}
