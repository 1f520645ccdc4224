// What the X server shows, read by the end-to-end tests many times a second, and the
// questions they ask of their screenshots. ImageMagick and xdotool start up, read a whole
// screen or window tree into their own form and encode or decode it for every question,
// a tenth of a second of CPU or more each time; this reads only what is asked and answers
// at once.
//
//   screen_probe settled [WINDOW]   waits until WINDOW (the whole screen by default, or
//                                   "root") shows the same picture twice in a row, a tenth
//                                   of a second apart, in more than one colour; at most 50
//                                   tries. Exit status 0 when it did, 1 when not.
//   screen_probe pixels X Y W H     prints a rectangle of the screen as ImageMagick's text
//                                   format does (a header line, then "X,Y: (R,G,B)  #RRGGBB"
//                                   a pixel, row by row), so that the same filters read it.
//   screen_probe shot FILE [WINDOW | X Y W H]
//                                   saves the screen, a window or a rectangle of the screen
//                                   as a PNG file, as `import` does: a rectangle as the
//                                   screen shows it, a window as it holds it itself (a
//                                   window above it does not show). What lies off the
//                                   screen is black.
//   screen_probe differing FILE FILE
//                                   prints how many pixels of two PNG files differ; nothing,
//                                   and exit status 1, when they cannot be read or differ in
//                                   size.
//   screen_probe rgb FILE X Y       prints "R G B" of a pixel of a PNG file (8 bits each).
//   screen_probe windows NAME [TENTHS]
//                                   prints the shown windows named exactly NAME, one a line,
//                                   in the order of the window tree (as `xdotool search
//                                   --onlyvisible` does); with TENTHS, asks again a tenth of
//                                   a second apart until there is one, that many times.
//                                   Exit status 1 when there is none.
//   screen_probe windows-of PID     prints the shown windows of the process PID
//                                   (_NET_WM_PID), in the same order.
//   screen_probe geometry WINDOW    prints "X Y WIDTH HEIGHT": the window's outer upper-left
//                                   corner on the screen and its size, as xwininfo's
//                                   "Absolute upper-left X", "... Y", "Width" and "Height".
//
// A window that is not shown, or is gone, shows nothing: it is not settled yet, and has no
// screenshot. A window that is gone has no geometry either.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <xcb/xcb.h>
#include <sys/ipc.h>
#include <sys/shm.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <csetjmp>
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

// A rectangle of a window (or the root) as the server holds it. Through shared memory where
// the server offers it: a whole screen then crosses no socket, which was most of the time
// of a read.
class TServerImage {
public:
    TServerImage(Display* D, Window Source, int X, int Y, int W, int H) : D(D) {
        Failed = false;
        XWindowAttributes A;
        if (XShmQueryExtension(D) && XGetWindowAttributes(D, Source, &A) && !Failed) ReadShared(A, Source, X, Y, W, H);
        if (Image) return;
        Failed = false;
        Image = XGetImage(D, Source, X, Y, unsigned(W), unsigned(H), AllPlanes, ZPixmap);
        if (Image && Failed) {
            XDestroyImage(Image);
            Image = nullptr;
        }
    }
    TServerImage(const TServerImage&) = delete;
    TServerImage& operator=(const TServerImage&) = delete;
    ~TServerImage() {
        if (Image) XDestroyImage(Image);  // for a shared image, the structure alone
        if (Attached) XShmDetach(D, &Shm);
        if (Shm.shmaddr && Shm.shmaddr != reinterpret_cast<char*>(-1)) shmdt(Shm.shmaddr);
    }
    XImage* get() const { return Image; }

private:
    void ReadShared(const XWindowAttributes& A, Window Source, int X, int Y, int W, int H) {
        Image = XShmCreateImage(D, A.visual, unsigned(A.depth), ZPixmap, nullptr, &Shm, unsigned(W), unsigned(H));
        if (!Image) return;
        Shm.shmid = shmget(IPC_PRIVATE, size_t(Image->bytes_per_line) * size_t(H), IPC_CREAT | 0600);
        if (Shm.shmid >= 0) {
            Shm.shmaddr = Image->data = static_cast<char*>(shmat(Shm.shmid, nullptr, 0));
            Shm.readOnly = False;
            if (Shm.shmaddr != reinterpret_cast<char*>(-1) && XShmAttach(D, &Shm)) {
                XSync(D, False);
                Attached = !Failed;
            }
            // Removed once both sides have let go of it, whatever happens next.
            shmctl(Shm.shmid, IPC_RMID, nullptr);
        }
        if (Attached && XShmGetImage(D, Source, Image, X, Y, AllPlanes)) {
            XSync(D, False);
            if (!Failed) return;
        }
        XDestroyImage(Image);
        Image = nullptr;
    }

    Display* D;
    XImage* Image = nullptr;
    XShmSegmentInfo Shm{};
    bool Attached = false;
};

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
    const TServerImage Read(D, W, Left - RootX, Top - RootY, Right - Left, Bottom - Top);
    XImage* Image = Read.get();
    if (!Image) return std::nullopt;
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
    const TServerImage Read(D, Root, X, Y, W, H);
    XImage* Image = Read.get();
    if (!Image) return 1;
    std::string Out = "# ImageMagick pixel enumeration: " + std::to_string(W) + "," + std::to_string(H) + ",255,srgb\n";
    char Line[64];
    for (int Row = 0; Row < H; ++Row)
        for (int Column = 0; Column < W; ++Column) {
            int R, G, B;
            Channels(XGetPixel(Image, Column, Row), R, G, B);
            std::snprintf(Line, sizeof Line, "%d,%d: (%d,%d,%d)  #%02X%02X%02X\n", Column, Row, R, G, B, R, G, B);
            Out += Line;
        }
    std::fwrite(Out.data(), 1, Out.size(), stdout);
    return 0;
}

// 8-bit red, green and blue, a row after another: what the tests ask of a picture.
struct TRgbImage {
    int Width = 0, Height = 0;
    std::vector<uint8_t> Rgb;
};

// A rectangle of Source (the root window, or a window that stands at OriginX, OriginY on
// the screen), with what lies off the screen black. A window is read as `import -window`
// reads it: from the window itself, so that a window above it does not show.
std::optional<TRgbImage> ReadScreen(Display* D, Window Source, int OriginX, int OriginY, int X, int Y, int W, int H) {
    XWindowAttributes Screen;
    if (W <= 0 || H <= 0 || !XGetWindowAttributes(D, DefaultRootWindow(D), &Screen)) return std::nullopt;
    TRgbImage Out;
    Out.Width = W;
    Out.Height = H;
    Out.Rgb.assign(size_t(W) * size_t(H) * 3, 0);
    // In the source's coordinates.
    const int Left = std::max(X, -OriginX), Top = std::max(Y, -OriginY);
    const int Right = std::min(X + W, Screen.width - OriginX), Bottom = std::min(Y + H, Screen.height - OriginY);
    if (Right <= Left || Bottom <= Top) return Out;
    const TServerImage Read(D, Source, Left, Top, Right - Left, Bottom - Top);
    XImage* Image = Read.get();
    if (!Image) return std::nullopt;
    for (int Row = 0; Row < Image->height; ++Row) {
        uint8_t* To = &Out.Rgb[(size_t(Top - Y + Row) * size_t(W) + size_t(Left - X)) * 3];
        const bool Direct = Image->bits_per_pixel == 32 && Image->byte_order == LSBFirst;
        const auto* From = reinterpret_cast<const uint32_t*>(Image->data + size_t(Row) * size_t(Image->bytes_per_line));
        for (int Column = 0; Column < Image->width; ++Column) {
            int R, G, B;
            // The screens the tests use hold a pixel in 32 bits: read them without a call each.
            Channels(Direct ? From[Column] : XGetPixel(Image, Column, Row), R, G, B);
            *To++ = uint8_t(R);
            *To++ = uint8_t(G);
            *To++ = uint8_t(B);
        }
    }
    return Out;
}

// Where a window stands on the screen and its size. Its upper-left corner is the outer one
// (as xwininfo gives it), or with Border 0 the inside's. None when it is gone, or not
// shown when MustBeShown.
std::optional<XRectangle> Place(Display* D, Window W, bool MustBeShown, int Border = -1) {
    Failed = false;
    XWindowAttributes A;
    if (!XGetWindowAttributes(D, W, &A) || Failed) return std::nullopt;
    if (MustBeShown && A.map_state != IsViewable) return std::nullopt;
    int X = 0, Y = 0;
    Window Child;
    if (Border < 0) Border = A.border_width;
    if (!XTranslateCoordinates(D, W, A.root, -Border, -Border, &X, &Y, &Child) || Failed) return std::nullopt;
    return XRectangle{short(X), short(Y), (unsigned short)(A.width), (unsigned short)(A.height)};
}

// Fast rather than small: a screenshot is written once and read a few times.
bool WritePng(const char* Path, const TRgbImage& Image) {
    FILE* File = std::fopen(Path, "wb");
    if (!File) return false;
    png_structp Png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop Info = Png ? png_create_info_struct(Png) : nullptr;
    // Read after libpng may have jumped back.
    volatile bool Written = false;
    if (Info && setjmp(png_jmpbuf(Png)) == 0) {
        png_init_io(Png, File);
        png_set_compression_level(Png, Z_BEST_SPEED);
        png_set_filter(Png, 0, PNG_FILTER_SUB);
        png_set_IHDR(Png, Info, png_uint_32(Image.Width), png_uint_32(Image.Height), 8, PNG_COLOR_TYPE_RGB,
                     PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(Png, Info);
        for (int Row = 0; Row < Image.Height; ++Row)
            png_write_row(Png, &Image.Rgb[size_t(Row) * size_t(Image.Width) * 3]);
        png_write_end(Png, Info);
        Written = true;
    }
    png_destroy_write_struct(&Png, &Info);
    return std::fclose(File) == 0 && Written;
}

// Any PNG file (grey, palette, alpha or 16 bits included) as 8-bit red, green and blue;
// alpha is dropped, as ImageMagick's pixel values for a crop read without it.
std::optional<TRgbImage> ReadPng(const char* Path) {
    FILE* File = std::fopen(Path, "rb");
    if (!File) return std::nullopt;
    png_structp Png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop Info = Png ? png_create_info_struct(Png) : nullptr;
    std::optional<TRgbImage> Out;
    // Made before libpng may jump back past them on a broken file, so that nothing is
    // left undestroyed.
    TRgbImage Image;
    std::vector<png_bytep> Rows;
    if (Info && setjmp(png_jmpbuf(Png)) == 0) {
        png_init_io(Png, File);
        png_read_info(Png, Info);
        png_set_expand(Png);
        png_set_strip_16(Png);
        png_set_strip_alpha(Png);
        png_set_gray_to_rgb(Png);
        png_set_interlace_handling(Png);
        png_read_update_info(Png, Info);
        Image.Width = int(png_get_image_width(Png, Info));
        Image.Height = int(png_get_image_height(Png, Info));
        if (png_get_rowbytes(Png, Info) == size_t(Image.Width) * 3) {
            Image.Rgb.resize(size_t(Image.Width) * size_t(Image.Height) * 3);
            Rows.resize(size_t(Image.Height));
            for (int Row = 0; Row < Image.Height; ++Row)
                Rows[size_t(Row)] = &Image.Rgb[size_t(Row) * size_t(Image.Width) * 3];
            png_read_image(Png, Rows.data());
            png_read_end(Png, nullptr);
            Out = std::move(Image);
        }
    }
    png_destroy_read_struct(&Png, &Info, nullptr);
    std::fclose(File);
    return Out;
}

int Shot(Display* D, const char* Path, int Argc, char** Argv) {
    const Window Root = DefaultRootWindow(D);
    std::optional<TRgbImage> Image;
    if (Argc == 4) {
        Image =
            ReadScreen(D, Root, 0, 0, std::atoi(Argv[0]), std::atoi(Argv[1]), std::atoi(Argv[2]), std::atoi(Argv[3]));
    } else {
        const Window Source =
            Argc == 0 || std::strcmp(Argv[0], "root") == 0 ? Root : Window(std::strtoul(Argv[0], nullptr, 0));
        const std::optional<XRectangle> Where = Place(D, Source, true, 0);
        if (!Where) {
            std::fprintf(stderr, "screen_probe: no window %s is shown\n", Argc > 0 ? Argv[0] : "root");
            return 1;
        }
        Image = ReadScreen(D, Source, Where->x, Where->y, 0, 0, Where->width, Where->height);
    }
    if (!Image || !WritePng(Path, *Image)) {
        std::fprintf(stderr, "screen_probe: cannot save %s\n", Path);
        return 1;
    }
    return 0;
}

int Differing(const char* First, const char* Second) {
    const std::optional<TRgbImage> A = ReadPng(First), B = ReadPng(Second);
    if (!A || !B || A->Width != B->Width || A->Height != B->Height) return 1;
    long Count = 0;
    for (size_t I = 0; I < A->Rgb.size(); I += 3) Count += std::memcmp(&A->Rgb[I], &B->Rgb[I], 3) != 0;
    std::printf("%ld\n", Count);
    return 0;
}

int Rgb(const char* Path, int X, int Y) {
    const std::optional<TRgbImage> Image = ReadPng(Path);
    if (!Image || X < 0 || Y < 0 || X >= Image->Width || Y >= Image->Height) return 1;
    const uint8_t* P = &Image->Rgb[(size_t(Y) * size_t(Image->Width) + size_t(X)) * 3];
    std::printf("%d %d %d\n", P[0], P[1], P[2]);
    return 0;
}

// The shown windows of the whole tree that Match takes, parents before their children, as
// xdotool lists them. The tree is read a level at a time with every question of a level
// sent at once: a window a round trip each took as long as the rest of a test's poll.
// Only shown windows are looked into, as no window below a hidden one is shown.
template <typename F>
std::vector<xcb_window_t> FindShown(xcb_connection_t* C, std::vector<xcb_atom_t> Properties, const F& Match) {
    struct TNode {
        xcb_window_t Window;
        bool Taken = false;
        std::vector<size_t> Children;
    };
    std::vector<TNode> Nodes{{xcb_setup_roots_iterator(xcb_get_setup(C)).data->root, false, {}}};
    std::vector<size_t> Level{0};
    while (!Level.empty()) {
        std::vector<xcb_query_tree_cookie_t> Trees;
        for (size_t N : Level) Trees.push_back(xcb_query_tree(C, Nodes[N].Window));
        std::vector<size_t> Found;
        for (size_t I = 0; I < Level.size(); ++I) {
            xcb_query_tree_reply_t* Tree = xcb_query_tree_reply(C, Trees[I], nullptr);
            if (!Tree) continue;  // gone meanwhile
            const xcb_window_t* Children = xcb_query_tree_children(Tree);
            for (int K = 0; K < xcb_query_tree_children_length(Tree); ++K) {
                Nodes[Level[I]].Children.push_back(Nodes.size());
                Found.push_back(Nodes.size());
                Nodes.push_back({Children[K], false, {}});
            }
            std::free(Tree);
        }
        std::vector<xcb_get_window_attributes_cookie_t> Attributes;
        std::vector<xcb_get_property_cookie_t> Values;
        for (size_t N : Found) {
            Attributes.push_back(xcb_get_window_attributes(C, Nodes[N].Window));
            for (xcb_atom_t Property : Properties)
                Values.push_back(xcb_get_property(C, 0, Nodes[N].Window, Property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024));
        }
        Level.clear();
        for (size_t I = 0; I < Found.size(); ++I) {
            xcb_get_window_attributes_reply_t* A = xcb_get_window_attributes_reply(C, Attributes[I], nullptr);
            const bool Shown = A && A->map_state == XCB_MAP_STATE_VIEWABLE;
            std::free(A);
            std::vector<xcb_get_property_reply_t*> Replies;
            for (size_t P = 0; P < Properties.size(); ++P)
                Replies.push_back(xcb_get_property_reply(C, Values[I * Properties.size() + P], nullptr));
            if (Shown) {
                Nodes[Found[I]].Taken = Match(Replies);
                Level.push_back(Found[I]);
            }
            for (xcb_get_property_reply_t* R : Replies) std::free(R);
        }
    }
    std::vector<xcb_window_t> Taken;
    const auto Walk = [&](const auto& Self, size_t N) -> void {
        for (size_t Child : Nodes[N].Children) {
            if (Nodes[Child].Taken) Taken.push_back(Nodes[Child].Window);
            Self(Self, Child);
        }
    };
    Walk(Walk, 0);
    return Taken;
}

xcb_atom_t AtomNamed(xcb_connection_t* C, const char* Name) {
    xcb_intern_atom_reply_t* Reply =
        xcb_intern_atom_reply(C, xcb_intern_atom(C, 0, uint16_t(std::strlen(Name)), Name), nullptr);
    const xcb_atom_t Atom = Reply ? Reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    std::free(Reply);
    return Atom;
}

// A text property's bytes; empty when the window has none.
std::string Text(const xcb_get_property_reply_t* R) {
    if (!R || R->format != 8) return {};
    return {static_cast<const char*>(xcb_get_property_value(R)), size_t(xcb_get_property_value_length(R))};
}

int PrintWindows(const std::vector<xcb_window_t>& Found) {
    for (xcb_window_t W : Found) std::printf("%u\n", W);
    return Found.empty() ? 1 : 0;
}

int WindowsNamed(xcb_connection_t* C, const std::string& Name, int Tenths) {
    // Named as xdotool reads names: the EWMH name, else the ICCCM one.
    const std::vector<xcb_atom_t> Names{AtomNamed(C, "_NET_WM_NAME"), XCB_ATOM_WM_NAME};
    const auto Named = [&](const std::vector<xcb_get_property_reply_t*>& R) {
        const std::string Own = Text(R[0]);
        return (Own.empty() ? Text(R[1]) : Own) == Name;
    };
    for (int Try = 0;; ++Try) {
        const std::vector<xcb_window_t> Found = FindShown(C, Names, Named);
        if (!Found.empty() || Try + 1 >= Tenths) return PrintWindows(Found);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

int WindowsOf(xcb_connection_t* C, uint32_t Pid) {
    const auto Of = [&](const std::vector<xcb_get_property_reply_t*>& R) {
        return R[0] && R[0]->format == 32 && xcb_get_property_value_length(R[0]) == 4 &&
               *static_cast<const uint32_t*>(xcb_get_property_value(R[0])) == Pid;
    };
    return PrintWindows(FindShown(C, {AtomNamed(C, "_NET_WM_PID")}, Of));
}

int Geometry(Display* D, Window W) {
    const std::optional<XRectangle> Where = Place(D, W, false);
    if (!Where) return 1;
    std::printf("%d %d %d %d\n", Where->x, Where->y, Where->width, Where->height);
    return 0;
}

int Usage() {
    std::fputs(
        "usage: screen_probe settled [WINDOW] | pixels X Y W H | shot FILE [WINDOW | X Y W H]\n"
        "       | differing FILE FILE | rgb FILE X Y | windows NAME [TENTHS] | windows-of PID\n"
        "       | geometry WINDOW\n",
        stderr);
    return 2;
}

}  // namespace

int main(int Argc, char** Argv) {
    if (Argc < 2) return Usage();
    const std::string Mode = Argv[1];
    // Questions about files need no display.
    if (Mode == "differing" && Argc == 4) return Differing(Argv[2], Argv[3]);
    if (Mode == "rgb" && Argc == 5) return Rgb(Argv[2], std::atoi(Argv[3]), std::atoi(Argv[4]));
    if ((Mode == "windows" && (Argc == 3 || Argc == 4)) || (Mode == "windows-of" && Argc == 3)) {
        xcb_connection_t* C = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(C)) {
            std::fputs("screen_probe: no X display\n", stderr);
            xcb_disconnect(C);
            return 1;
        }
        const int Result = Mode == "windows-of" ? WindowsOf(C, uint32_t(std::strtoul(Argv[2], nullptr, 10)))
                                                : WindowsNamed(C, Argv[2], Argc == 4 ? std::atoi(Argv[3]) : 1);
        xcb_disconnect(C);
        return Result;
    }
    Display* D = XOpenDisplay(nullptr);
    if (!D) {
        std::fputs("screen_probe: no X display\n", stderr);
        return 1;
    }
    XSetErrorHandler(NoteError);
    int Result = 2;
    if (Mode == "settled" && Argc <= 3) {
        const bool Root = Argc == 2 || std::strcmp(Argv[2], "root") == 0;
        Result = Settled(D, Root ? DefaultRootWindow(D) : Window(std::strtoul(Argv[2], nullptr, 0)));
    } else if (Mode == "pixels" && Argc == 6) {
        Result = Pixels(D, std::atoi(Argv[2]), std::atoi(Argv[3]), std::atoi(Argv[4]), std::atoi(Argv[5]));
    } else if (Mode == "shot" && (Argc == 3 || Argc == 4 || Argc == 7)) {
        Result = Shot(D, Argv[2], Argc - 3, Argv + 3);
    } else if (Mode == "geometry" && Argc == 3) {
        Result = Geometry(D, Window(std::strtoul(Argv[2], nullptr, 0)));
    } else {
        Result = Usage();
    }
    XCloseDisplay(D);
    return Result;
}
