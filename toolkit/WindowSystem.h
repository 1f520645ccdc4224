#pragma once
// Whether the window system that the application is about to start can be reached at all.
// Qt ends the process with an abort when no platform of those it is asked for starts, and
// its message then speaks of reinstalling; a program block asks here first and says what
// it tried instead. Needs no display and no application object.

#include <optional>
#include <string>
#include <vector>

// The platforms Qt is asked for unless the user chose one: X first (XWayland on a Wayland
// desktop), where popups stand where they are placed, and Wayland only without X.
inline constexpr const char* PreferredPlatforms = "xcb;wayland";

// What the check reads from the environment, each nullopt when unset.
struct TWindowSystemEnvironment {
    std::optional<std::string> Platform;        // QT_QPA_PLATFORM
    std::optional<std::string> Display;         // DISPLAY
    std::optional<std::string> WaylandDisplay;  // WAYLAND_DISPLAY
    std::optional<std::string> WaylandSocket;   // WAYLAND_SOCKET, a connection handed over
    std::optional<std::string> RuntimeDir;      // XDG_RUNTIME_DIR, where Wayland sockets lie

    static TWindowSystemEnvironment Current();
};

struct TWindowSystemCheck {
    bool Reachable = true;
    // When not reachable: what was tried, in the order Qt would try it ("no X server
    // answers at DISPLAY=':5'; ..."), and what to do about it. One line each, printable.
    std::string Tried;
    std::string Advice;
};

// The platforms Qt will be asked for: a "-platform" among the window-system arguments,
// else QT_QPA_PLATFORM, else PreferredPlatforms; ";" separates them.
std::string ChosenPlatforms(const std::vector<std::string>& WindowSystemArguments,
                            const TWindowSystemEnvironment& Environment);

// Tries X (at "-display" or DISPLAY) and Wayland (at WAYLAND_DISPLAY) where the chosen
// platforms name them, by connecting and letting go at once. A platform other than those
// two (offscreen, for instance) counts as reachable: Qt alone knows it.
TWindowSystemCheck CheckWindowSystem(const std::vector<std::string>& WindowSystemArguments,
                                     const TWindowSystemEnvironment& Environment);

// The two lines, each ended by a newline, that a program named ProgramName writes to its
// error stream when Check found nothing reachable.
std::string NoDisplayMessage(const std::string& ProgramName, const TWindowSystemCheck& Check);
