// Which environments let Qt show a window.
#include "app/display_check.h"

#include <gtest/gtest.h>

using namespace app;

namespace {

// In a list, one entry that has what it needs is enough: "wayland;xcb" with X11 alone passes
// through xcb, and "xcb;offscreen" with neither display passes through offscreen. An empty
// platform accepts either display, while "xcb" is not helped by Wayland, nor "wayland" by X11.
TEST(DisplayCheck, APlatformPluginQtWouldTryHasWhatItNeeds) {
    const struct {
        const char* platform;
        bool x11;
        bool wayland;
        bool expected;
    } cases[] = {
        {"", false, false, false},
        {"", true, false, true},
        {"", false, true, true},
        {"xcb", false, false, false},
        {"xcb", false, true, false},
        {"xcb:nograb", true, false, true},
        {"wayland", true, false, false},
        {"wayland-egl", false, true, true},
        {"wayland;xcb", true, false, true},
        {"wayland;xcb", false, false, false},
        {"offscreen", false, false, true},
        {"minimal", false, false, true},
        {"xcb;offscreen", false, false, true},
        {";", false, false, false},
    };
    for (const auto& c : cases) {
        // The rows have no names, so the message spells out the inputs of the one that failed.
        EXPECT_EQ(HasDisplay({c.platform, c.x11, c.wayland}), c.expected)
            << "'" << c.platform << "' x11 " << c.x11 << " wayland " << c.wayland;
    }
}

} // namespace
