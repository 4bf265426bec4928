/*
 * Judges from the environment whether a window can open, and turns a fatal Qt message during
 * start-up into one line and an exit status. HasDisplay works only on the snapshot it is given.
 * NoDisplayGuard covers what the variables cannot tell; it keeps the earlier message handler in
 * one file-wide pointer, so only one guard may live at a time.
 */
#include "app/display_check.h"

#include "app/command_line.h"

#include <QString>
#include <QtGlobal>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace app {

namespace {

QtMessageHandler g_previousHandler = nullptr;

void EndOnFatalMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type != QtFatalMsg) {
        if (g_previousHandler != nullptr)
            g_previousHandler(type, context, message);
        return;
    }
    ReportNoDisplay();
    // Qt is half-constructed here: nothing may run that would tear it down.
    std::_Exit(kNoDisplay);
}

bool PluginHasWhatItNeeds(std::string_view plugin, const DisplayEnvironment& environment) {
    plugin = plugin.substr(0, plugin.find(':')); // "name:option=value,..."
    if (plugin == "xcb")
        return environment.x11;
    if (plugin.substr(0, 7) == "wayland")
        return environment.wayland;
    return !plugin.empty();
}

} // namespace

DisplayEnvironment CurrentDisplayEnvironment() {
    DisplayEnvironment environment;
    environment.platform = qEnvironmentVariable("QT_QPA_PLATFORM").toStdString();
    environment.x11 = !qEnvironmentVariableIsEmpty("DISPLAY");
    environment.wayland = !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
    return environment;
}

bool HasDisplay(const DisplayEnvironment& environment) {
    const std::string_view platforms = environment.platform;
    if (platforms.empty())
        return environment.x11 || environment.wayland;
    size_t start = 0;
    while (start <= platforms.size()) {
        // The last entry has no ';' after it, so npos is cut to the length. With "xcb;offscreen"
        // and no DISPLAY, characters 0 to 2 fail, start becomes 4, and "offscreen" succeeds.
        const size_t end = std::min(platforms.find(';', start), platforms.size());
        if (PluginHasWhatItNeeds(platforms.substr(start, end - start), environment))
            return true;
        start = end + 1;
    }
    return false;
}

void ReportNoDisplay() {
    std::fputs("tarnwick: no display available for the window; "
               "--dump prints the structure without one\n",
               stderr);
    // EndOnFatalMessage leaves through _Exit, which need not flush stdio, so the line is pushed
    // out here.
    std::fflush(stderr);
}

NoDisplayGuard::NoDisplayGuard() {
    g_previousHandler = qInstallMessageHandler(EndOnFatalMessage);
}

NoDisplayGuard::~NoDisplayGuard() {
    qInstallMessageHandler(g_previousHandler);
}

} // namespace app
