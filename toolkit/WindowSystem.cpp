#include "toolkit/WindowSystem.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "toolkit/CommandLine.h"

#ifdef KESTREL_HAVE_XCB
#include <xcb/xcb.h>
#endif

namespace {

std::optional<std::string> Variable(const char* Name) {
    const char* Value = std::getenv(Name);
    if (!Value) return std::nullopt;
    return std::string(Value);
}

// The value that follows a window-system option (with one dash or two), if given. The
// walk steps over every option's value, which may look like an option itself.
std::optional<std::string> OptionValue(const std::vector<std::string>& Arguments, std::string_view Name) {
    for (std::size_t Index = 0; Index < Arguments.size(); ++Index) {
        std::string_view Arg = Arguments[Index];
        Arg.remove_prefix(Arg.starts_with("--") ? 2 : Arg.starts_with("-") ? 1 : 0);
        if (Arg.find('=') != std::string_view::npos) continue;
        const auto& Options = WindowSystemOptions();
        const bool TakesValue = std::any_of(Options.begin(), Options.end(), [&](const TWindowSystemOption& Option) {
            return Option.Value && std::string_view(Option.Name).substr(1) == Arg;
        });
        if (!TakesValue || Index + 1 >= Arguments.size()) continue;
        if (Arg == Name) return Arguments[Index + 1];
        ++Index;
    }
    return std::nullopt;
}

// How an X server met a connection.
struct TXAnswer {
    bool Answers = false;
    bool NotADisplay = false;  // the name itself is not one of a display
    std::string Refusal;       // the server's own reason, when it refused
};

TXAnswer AskX(const std::string& Display) {
#ifdef KESTREL_HAVE_XCB
    // The X library writes a server's refusal (no authority, typically, as under sudo)
    // straight to the error stream, with no line end; it is taken aside here and said as
    // part of the message instead.
    std::fflush(stderr);
    std::FILE* Aside = std::tmpfile();
    const int Saved = Aside ? dup(STDERR_FILENO) : -1;
    if (Saved >= 0) dup2(fileno(Aside), STDERR_FILENO);
    xcb_connection_t* Connection = xcb_connect(Display.c_str(), nullptr);
    const int Error = xcb_connection_has_error(Connection);
    xcb_disconnect(Connection);
    if (Saved >= 0) {
        dup2(Saved, STDERR_FILENO);
        close(Saved);
    }
    TXAnswer Answer{Error == 0, Error == XCB_CONN_CLOSED_PARSE_ERR, ""};
    if (Aside) {
        std::rewind(Aside);
        char Text[256];
        const std::size_t Length = std::fread(Text, 1, sizeof Text, Aside);
        std::fclose(Aside);
        for (std::size_t Index = 0; Index < Length; ++Index) {
            const auto Byte = static_cast<unsigned char>(Text[Index]);
            Answer.Refusal += Byte >= 0x20 && Byte < 0x7F ? char(Byte) : ' ';
        }
        while (!Answer.Refusal.empty() && Answer.Refusal.back() == ' ') Answer.Refusal.pop_back();
    }
    return Answer;
#else
    // Without the X library there is no cheap way to ask; Qt will find out.
    (void)Display;
    return {true, false, ""};
#endif
}

bool SocketAnswers(const std::string& Path) {
    sockaddr_un Address{};
    Address.sun_family = AF_UNIX;
    if (Path.empty() || Path.size() >= sizeof Address.sun_path) return false;
    std::memcpy(Address.sun_path, Path.data(), Path.size());
    const int Socket = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (Socket < 0) return false;
    const bool Answers = connect(Socket, reinterpret_cast<const sockaddr*>(&Address), sizeof Address) == 0;
    close(Socket);
    return Answers;
}

// One platform's attempt: whether it answered, and if not, what was tried.
struct TAttempt {
    bool Answers = false;
    std::string Tried;
    bool Refused = false;
};

TAttempt TryX(const std::vector<std::string>& Arguments, const TWindowSystemEnvironment& Environment) {
    // Qt's X platform takes -display before DISPLAY.
    const auto Given = OptionValue(Arguments, "display");
    if (!Given && (!Environment.Display || Environment.Display->empty())) return {false, "DISPLAY is not set"};
    const std::string Display = Given ? *Given : *Environment.Display;
    const std::string Where = (Given ? "-display " : "DISPLAY=") + QuoteArgument(Display);
    const TXAnswer Answer = AskX(Display);
    if (Answer.Answers) return {true, ""};
    if (Answer.NotADisplay) return {false, Where + " names no X display"};
    if (!Answer.Refusal.empty())
        return {false, "the X server at " + Where + " refuses the connection (" + Answer.Refusal + ")", true};
    return {false, "no X server answers at " + Where};
}

TAttempt TryWayland(const TWindowSystemEnvironment& Environment) {
    // A connection handed over by whoever started the program: nothing to look for.
    if (Environment.WaylandSocket && !Environment.WaylandSocket->empty()) return {true, ""};
    const bool Named = Environment.WaylandDisplay && !Environment.WaylandDisplay->empty();
    const bool HasRuntimeDir = Environment.RuntimeDir && !Environment.RuntimeDir->empty();
    // The Wayland library's own default when the variable is unset.
    const std::string Name = Named ? *Environment.WaylandDisplay : "wayland-0";
    if (Name.front() != '/' && !HasRuntimeDir)
        return {false, Named ? "XDG_RUNTIME_DIR, where WAYLAND_DISPLAY=" + QuoteArgument(Name) + " would be, is not set"
                             : "WAYLAND_DISPLAY and XDG_RUNTIME_DIR are not set"};
    const std::string Path = Name.front() == '/' ? Name : *Environment.RuntimeDir + "/" + Name;
    return {SocketAnswers(Path),
            Named ? "no Wayland compositor answers at WAYLAND_DISPLAY=" + QuoteArgument(Name)
                  : "no Wayland compositor answers at " + QuoteArgument(Path) + " (WAYLAND_DISPLAY is not set)"};
}

}  // namespace

TWindowSystemEnvironment TWindowSystemEnvironment::Current() {
    return {Variable("QT_QPA_PLATFORM"), Variable("DISPLAY"), Variable("WAYLAND_DISPLAY"), Variable("WAYLAND_SOCKET"),
            Variable("XDG_RUNTIME_DIR")};
}

std::string ChosenPlatforms(const std::vector<std::string>& WindowSystemArguments,
                            const TWindowSystemEnvironment& Environment) {
    if (const auto Given = OptionValue(WindowSystemArguments, "platform")) return *Given;
    if (Environment.Platform && !Environment.Platform->empty()) return *Environment.Platform;
    return PreferredPlatforms;
}

TWindowSystemCheck CheckWindowSystem(const std::vector<std::string>& WindowSystemArguments,
                                     const TWindowSystemEnvironment& Environment) {
    const std::string Platforms = ChosenPlatforms(WindowSystemArguments, Environment);
    TWindowSystemCheck Check;
    bool TriedX = false, TriedWayland = false, TriedAny = false, Refused = false;
    std::size_t Start = 0;
    while (Start <= Platforms.size()) {
        std::size_t End = Platforms.find(';', Start);
        if (End == std::string::npos) End = Platforms.size();
        // "name:options": the options are the platform's own business.
        std::string_view Entry = std::string_view(Platforms).substr(Start, End - Start);
        Entry = Entry.substr(0, Entry.find(':'));
        Start = End + 1;
        if (Entry.empty()) continue;
        TAttempt Attempt;
        if (Entry == "xcb") {
            if (TriedX) continue;
            Attempt = TryX(WindowSystemArguments, Environment);
            TriedX = true;
        } else if (Entry.starts_with("wayland")) {
            if (TriedWayland) continue;
            Attempt = TryWayland(Environment);
            TriedWayland = true;
        } else {
            // A platform we cannot ask about (offscreen, a framebuffer, a VNC server).
            return {};
        }
        if (Attempt.Answers) return {};
        TriedAny = true;
        Refused = Refused || Attempt.Refused;
        Check.Tried += (Check.Tried.empty() ? "" : "; ") + Attempt.Tried;
    }
    if (!TriedAny) return Check;
    Check.Reachable = false;
    Check.Advice = TriedX ? "Start it in a desktop session, or set DISPLAY to a running X server (ssh -X does that)"
                          : "Start it in a desktop session";
    if (TriedWayland)
        Check.Advice += TriedX ? " or WAYLAND_DISPLAY to a running Wayland compositor"
                               : ", or set WAYLAND_DISPLAY to a running Wayland compositor";
    Check.Advice += '.';
    if (Refused)
        Check.Advice =
            "Start it as the user of the desktop session (not through sudo), or set XAUTHORITY to that "
            "session's authority file.";
    return Check;
}

std::string NoDisplayMessage(const std::string& ProgramName, const TWindowSystemCheck& Check) {
    return ProgramName + ": cannot open a window: " + Check.Tried + ".\n" + Check.Advice + '\n';
}
