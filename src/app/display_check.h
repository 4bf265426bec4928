// Whether the window can be shown at all. Without a display Qt's platform plugin aborts the process
// deep inside QApplication's constructor; the program says so itself instead, with its own status.
#pragma once

#include <string>

namespace app {

struct DisplayEnvironment {
    std::string platform; // QT_QPA_PLATFORM: empty, or a ';'-separated list of plugins to try
    bool x11 = false;     // DISPLAY is set
    bool wayland = false; // WAYLAND_DISPLAY is set
};

DisplayEnvironment CurrentDisplayEnvironment();

// True when some platform plugin Qt would try has what it needs: xcb a DISPLAY, the wayland
// plugins a WAYLAND_DISPLAY; the others (offscreen, minimal, eglfs, linuxfb, vnc, ...) draw
// without a display server.
bool HasDisplay(const DisplayEnvironment& environment);

// The one line said when there is no display.
void ReportNoDisplay();

// While it lives, a platform plugin that fails to start (a display that is named but cannot be
// reached) ends the process with ReportNoDisplay's line and kNoDisplay instead of an abort.
class NoDisplayGuard {
public:
    NoDisplayGuard();
    ~NoDisplayGuard();
    NoDisplayGuard(const NoDisplayGuard&) = delete;
    NoDisplayGuard& operator=(const NoDisplayGuard&) = delete;
};

} // namespace app
