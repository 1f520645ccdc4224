// Whether a display can be reached, asked before Qt would abort: which platforms are tried
// (the user's choice, else X before Wayland), where, and what the message says of each.
// A listening socket of our own stands for a Wayland compositor; the check only connects.

#include "toolkit/WindowSystem.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

namespace {

using testing::HasSubstr;
using testing::Not;

// A unix socket at Path: listening (a compositor that answers), or bound and closed again
// (one that died and left its socket file behind).
class TSocket {
public:
    TSocket(const std::string& Path, bool Listening) {
        FSocket = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un Address{};
        Address.sun_family = AF_UNIX;
        std::strncpy(Address.sun_path, Path.c_str(), sizeof Address.sun_path - 1);
        EXPECT_EQ(bind(FSocket, reinterpret_cast<sockaddr*>(&Address), sizeof Address), 0) << Path;
        if (Listening) EXPECT_EQ(listen(FSocket, 4), 0);
        else {
            close(FSocket);
            FSocket = -1;
        }
    }
    ~TSocket() {
        if (FSocket >= 0) close(FSocket);
    }

private:
    int FSocket = -1;
};

// An X server that refuses every client with Reason, as one without the client's
// authority does, at display :Number (the abstract socket the X library tries first).
class TRefusingXServer {
public:
    TRefusingXServer(int Number, std::string Reason) : FReason(std::move(Reason)) {
        FSocket = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un Address{};
        Address.sun_family = AF_UNIX;
        const std::string Name = "/tmp/.X11-unix/X" + std::to_string(Number);
        std::memcpy(Address.sun_path + 1, Name.data(), Name.size());
        const auto Length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + Name.size());
        EXPECT_EQ(bind(FSocket, reinterpret_cast<sockaddr*>(&Address), Length), 0);
        EXPECT_EQ(listen(FSocket, 4), 0);
        FThread = std::thread([this] { Serve(); });
    }
    ~TRefusingXServer() {
        FThread.join();
        close(FSocket);
    }

private:
    // One client: its setup request, then the failed setup reply, then its hang-up.
    void Serve() {
        const int Client = accept(FSocket, nullptr, nullptr);
        if (Client < 0) return;
        char Request[12];
        for (std::size_t Got = 0; Got < sizeof Request;) {
            const ssize_t N = read(Client, Request + Got, sizeof Request - Got);
            if (N <= 0) break;
            Got += std::size_t(N);
        }
        std::string Reply(8, '\0');
        Reply[1] = char(FReason.size());
        Reply[2] = 11;  // protocol 11.0, little-endian
        std::string Padded = FReason + std::string((4 - FReason.size() % 4) % 4, '\0');
        Reply[6] = char(Padded.size() / 4);
        Reply += Padded;
        EXPECT_EQ(write(Client, Reply.data(), Reply.size()), ssize_t(Reply.size()));
        char Rest[256];
        while (read(Client, Rest, sizeof Rest) > 0) {}
        close(Client);
    }
    std::string FReason;
    int FSocket = -1;
    std::thread FThread;
};

class WindowSystem : public testing::Test {
protected:
    void SetUp() override {
        char Template[] = "/tmp/kestrel-ws-XXXXXX";
        ASSERT_NE(mkdtemp(Template), nullptr);
        Dir = Template;
    }
    void TearDown() override { std::filesystem::remove_all(Dir); }
    std::string Dir;
};

// No X server listens here: the display numbers of the tests' own X servers are small.
const std::string NoX = ":9371";

TEST_F(WindowSystem, TriesWhatThePlatformChoiceNamesInItsOrder) {
    TSocket Compositor(Dir + "/wayland-test", true);
    TSocket Dead(Dir + "/wayland-dead", false);
    struct TCase {
        const char* Name;
        std::vector<std::string> Arguments;
        TWindowSystemEnvironment Environment;
        bool Reachable;
        std::string Tried;  // the whole text, when not reachable
    };
    const TCase Cases[] = {
        {"NothingSet", {}, {}, false, "DISPLAY is not set; WAYLAND_DISPLAY and XDG_RUNTIME_DIR are not set"},
        {"NoXButACompositor", {}, {.Display = NoX, .WaylandDisplay = "wayland-test", .RuntimeDir = Dir}, true, ""},
        {"NoXAndNoCompositorAtTheDefault",
         {},
         {.Display = NoX, .RuntimeDir = Dir},
         false,
         "no X server answers at DISPLAY='" + NoX + "'; no Wayland compositor answers at '" + Dir +
             "/wayland-0' (WAYLAND_DISPLAY is not set)"},
        {"CompositorThatDied",
         {},
         {.Display = "", .WaylandDisplay = "wayland-dead", .RuntimeDir = Dir},
         false,
         "DISPLAY is not set; no Wayland compositor answers at WAYLAND_DISPLAY='wayland-dead'"},
        {"CompositorByFullPath", {}, {.WaylandDisplay = Dir + "/wayland-test"}, true, ""},
        {"NoRuntimeFolder",
         {},
         {.WaylandDisplay = "wayland-test"},
         false,
         "DISPLAY is not set; XDG_RUNTIME_DIR, where WAYLAND_DISPLAY='wayland-test' would be, is not set"},
        {"ConnectionHandedOver", {}, {.WaylandSocket = "5"}, true, ""},
        // The user's choice: X alone is not saved by a compositor that answers.
        {"UserChoseX",
         {},
         {.Platform = "xcb", .Display = NoX, .WaylandDisplay = "wayland-test", .RuntimeDir = Dir},
         false,
         "no X server answers at DISPLAY='" + NoX + "'"},
        {"UserChoseWayland",
         {},
         {.Platform = "wayland", .WaylandDisplay = "wayland-test", .RuntimeDir = Dir},
         true,
         ""},
        {"UserChoseAListWithOptions",
         {},
         {.Platform = "xcb:nothing;;wayland-egl", .WaylandDisplay = "wayland-test", .RuntimeDir = Dir},
         true,
         ""},
        {"OffscreenNeedsNothing", {}, {.Platform = "offscreen"}, true, ""},
        {"ArgumentBeforeVariable", {"-platform", "offscreen"}, {.Platform = "xcb"}, true, ""},
        {"DisplayArgumentBeforeVariable",
         {"--display", NoX},
         {.Platform = "xcb", .Display = ":0"},
         false,
         "no X server answers at -display '" + NoX + "'"},
        {"BytesInTheName",
         {},
         {.Platform = "xcb", .Display = ":1\n\x1b[2J"},
         false,
         "DISPLAY=':1\\x0A\\x1B[2J' names no X display"},
    };
    for (const TCase& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        const TWindowSystemCheck Check = CheckWindowSystem(Case.Arguments, Case.Environment);
        EXPECT_EQ(Check.Reachable, Case.Reachable);
        EXPECT_EQ(Check.Tried, Case.Tried);
        if (!Check.Reachable) EXPECT_THAT(Check.Advice, HasSubstr("desktop session"));
    }
}

// Under sudo, typically: the server is there, but the program lacks its authority. The
// server's own reason is said on the message's line, nothing else reaches the error stream.
TEST_F(WindowSystem, AServerThatRefusesIsToldApartFromNone) {
    TRefusingXServer Server(9372, "No protocol specified");
    testing::internal::CaptureStderr();
    const TWindowSystemCheck Check = CheckWindowSystem({}, {.Platform = "xcb", .Display = ":9372"});
    const std::string Stray = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(Check.Reachable);
    EXPECT_EQ(Check.Tried, "the X server at DISPLAY=':9372' refuses the connection (No protocol specified)");
    EXPECT_THAT(Check.Advice, HasSubstr("XAUTHORITY"));
    EXPECT_EQ(Stray, "") << "the X library's own words went to the error stream";

    const TWindowSystemCheck Garbled = CheckWindowSystem({}, {.Platform = "xcb", .Display = "no display"});
    EXPECT_EQ(Garbled.Tried, "DISPLAY='no display' names no X display");
}

TEST_F(WindowSystem, AdviceNamesOnlyWhatWasTried) {
    const TWindowSystemCheck Both = CheckWindowSystem({}, {.Display = NoX});
    EXPECT_THAT(Both.Advice, HasSubstr("DISPLAY to a running X server"));
    EXPECT_THAT(Both.Advice, HasSubstr("WAYLAND_DISPLAY to a running Wayland compositor"));
    const TWindowSystemCheck X = CheckWindowSystem({}, {.Platform = "xcb", .Display = NoX});
    EXPECT_THAT(X.Advice, Not(HasSubstr("WAYLAND")));
    const TWindowSystemCheck Wayland = CheckWindowSystem({}, {.Platform = "wayland", .RuntimeDir = Dir});
    EXPECT_THAT(Wayland.Tried, Not(HasSubstr("DISPLAY=")));
    EXPECT_THAT(Wayland.Advice, Not(HasSubstr("X server")));
    EXPECT_EQ(
        NoDisplayMessage("kestrel16a-settings", X),
        "kestrel16a-settings: cannot open a window: no X server answers at DISPLAY='" + NoX + "'.\n" + X.Advice + "\n");
}

TEST_F(WindowSystem, ChoiceIsTheArgumentThenTheVariableThenXBeforeWayland) {
    EXPECT_EQ(ChosenPlatforms({}, {}), "xcb;wayland");
    EXPECT_EQ(ChosenPlatforms({}, {.Platform = ""}), "xcb;wayland") << "an empty variable is no choice";
    EXPECT_EQ(ChosenPlatforms({}, {.Platform = "wayland"}), "wayland");
    EXPECT_EQ(ChosenPlatforms({"-reverse", "-platform", "vnc"}, {.Platform = "wayland"}), "vnc");
    EXPECT_EQ(ChosenPlatforms({"-title", "-platform", "-platform", "vnc"}, {}), "vnc") << "a title is no option";
    EXPECT_EQ(ChosenPlatforms({"-title", "-platform"}, {}), "xcb;wayland");
}

}  // namespace
