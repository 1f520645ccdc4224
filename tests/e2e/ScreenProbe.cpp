// What the X server shows, read by the end-to-end tests many times a second. ImageMagick
// reads a whole screen into its own format for every question, a tenth of a second of CPU
// each time; this reads only what is asked and answers at once.
//
//   screen_probe settled [WINDOW]   waits until WINDOW (the whole screen by default, or
//                                   "root") shows the same picture twice in a row, a tenth
//                                   of a second apart, in more than one colour; at most 50
//                                   tries. Exit status 0 when it did, 1 when not.
//   screen_probe pixels X Y W H     prints a rectangle of the screen as ImageMagick's text
//                                   format does (a header line, then "X,Y: (R,G,B)  #RRGGBB"
//                                   a pixel, row by row), so that the same filters read it.
//
// A window that is not shown, or is gone, shows nothing: it is not settled yet.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

bool Failed = false;

// Windows come and go while a test runs: an error is an answer, not the end of the probe.
int NoteError(Display*, XErrorEvent*) {
    Failed = true;
    return 0;
}

struct TPicture {
    int Width = 0, Height = 0;
    std::vector<uint32_t> Pixels;  // as the screen holds them, less the unused bits
    bool operator==(const TPicture&) const = default;
};

// The part of Window that lies on the screen, as the screen shows it (overlapping windows
// included, as a screenshot has them). None when the window is not shown or is gone.
std::optional<TPicture> Grab(Display* D, Window W) {
    Failed = false;
    XWindowAttributes A;
    if (!XGetWindowAttributes(D, W, &A) || Failed || A.map_state != IsViewable) return std::nullopt;
    int RootX = 0, RootY = 0;
    Window Child;
    if (!XTranslateCoordinates(D, W, A.root, 0, 0, &RootX, &RootY, &Child) || Failed) return std::nullopt;
    XWindowAttributes Screen;
    if (!XGetWindowAttributes(D, A.root, &Screen)) return std::nullopt;
    // X gives no picture of a window that reaches off the screen: read only what is on it.
    const int Left = std::max(RootX, 0), Top = std::max(RootY, 0);
    const int Right = std::min(RootX + A.width, Screen.width), Bottom = std::min(RootY + A.height, Screen.height);
    if (Right <= Left || Bottom <= Top) return std::nullopt;
    XImage* Image =
        XGetImage(D, W, Left - RootX, Top - RootY, unsigned(Right - Left), unsigned(Bottom - Top), AllPlanes, ZPixmap);
    if (!Image || Failed) {
        if (Image) XDestroyImage(Image);
        return std::nullopt;
    }
    TPicture P;
    P.Width = Image->width;
    P.Height = Image->height;
    P.Pixels.resize(size_t(P.Width) * size_t(P.Height));
    const uint32_t Mask = uint32_t(Image->red_mask | Image->green_mask | Image->blue_mask);
    uint32_t* To = P.Pixels.data();
    for (int Y = 0; Y < P.Height; ++Y) {
        if (Image->bits_per_pixel == 32 && Image->byte_order == LSBFirst) {
            // The screens the tests use: read a row at once, not a pixel a call.
            std::memcpy(To, Image->data + size_t(Y) * size_t(Image->bytes_per_line), size_t(P.Width) * 4);
            for (int X = 0; X < P.Width; ++X) To[X] &= Mask;
        } else {
            for (int X = 0; X < P.Width; ++X) To[X] = uint32_t(XGetPixel(Image, X, Y)) & Mask;
        }
        To += P.Width;
    }
    XDestroyImage(Image);
    return P;
}

// A pixel as 8-bit red, green and blue, for the 24-bit TrueColor screens the tests use.
void Channels(unsigned long Pixel, int& R, int& G, int& B) {
    R = int((Pixel >> 16) & 0xFF);
    G = int((Pixel >> 8) & 0xFF);
    B = int(Pixel & 0xFF);
}

bool ManyColours(const TPicture& P) {
    return std::any_of(P.Pixels.begin(), P.Pixels.end(), [&](uint32_t V) { return V != P.Pixels.front(); });
}

int Settled(Display* D, Window W) {
    std::optional<TPicture> Then;
    for (int Try = 0; Try < 50; ++Try) {
        std::optional<TPicture> Now = Grab(D, W);
        if (Now && Then && *Now == *Then && ManyColours(*Now)) return 0;
        if (Now) Then = std::move(Now);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return 1;
}

int Pixels(Display* D, int X, int Y, int W, int H) {
    const Window Root = DefaultRootWindow(D);
    XWindowAttributes Screen;
    XGetWindowAttributes(D, Root, &Screen);
    if (W <= 0 || H <= 0 || X < 0 || Y < 0 || X + W > Screen.width || Y + H > Screen.height) {
        std::fprintf(stderr, "screen_probe: %dx%d+%d+%d is not on the %dx%d screen\n", W, H, X, Y, Screen.width,
                     Screen.height);
        return 1;
    }
    XImage* Image = XGetImage(D, Root, X, Y, unsigned(W), unsigned(H), AllPlanes, ZPixmap);
    if (!Image || Failed) return 1;
    std::string Out = "# ImageMagick pixel enumeration: " + std::to_string(W) + "," + std::to_string(H) + ",255,srgb\n";
    char Line[64];
    for (int Row = 0; Row < H; ++Row)
        for (int Column = 0; Column < W; ++Column) {
            int R, G, B;
            Channels(XGetPixel(Image, Column, Row), R, G, B);
            std::snprintf(Line, sizeof Line, "%d,%d: (%d,%d,%d)  #%02X%02X%02X\n", Column, Row, R, G, B, R, G, B);
            Out += Line;
        }
    XDestroyImage(Image);
    std::fwrite(Out.data(), 1, Out.size(), stdout);
    return 0;
}

int Usage() {
    std::fputs("usage: screen_probe settled [WINDOW] | screen_probe pixels X Y W H\n", stderr);
    return 2;
}

}  // namespace

int main(int Argc, char** Argv) {
    if (Argc < 2) return Usage();
    Display* D = XOpenDisplay(nullptr);
    if (!D) {
        std::fputs("screen_probe: no X display\n", stderr);
        return 1;
    }
    XSetErrorHandler(NoteError);
    const std::string Mode = Argv[1];
    int Result = 2;
    if (Mode == "settled" && Argc <= 3) {
        const bool Root = Argc == 2 || std::strcmp(Argv[2], "root") == 0;
        Result = Settled(D, Root ? DefaultRootWindow(D) : Window(std::strtoul(Argv[2], nullptr, 0)));
    } else if (Mode == "pixels" && Argc == 6) {
        Result = Pixels(D, std::atoi(Argv[2]), std::atoi(Argv[3]), std::atoi(Argv[4]), std::atoi(Argv[5]));
    } else {
        Result = Usage();
    }
    XCloseDisplay(D);
    return Result;
}
