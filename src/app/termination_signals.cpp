/*
 * Turns a termination signal into a byte on a process-wide pipe, which a notifier in the event
 * loop answers by closing the window.
 */
#include "app/termination_signals.h"

#include <QPointer>
#include <QSocketNotifier>
#include <QWidget>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace app {

namespace {

// A signal handler may only write; the event loop reads the other end and closes the window.
int g_signalPipe[2] = {-1, -1};

void OnTerminationSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_signalPipe[1], &byte, 1);
}

} // namespace

void CloseOnTerminationSignals(QWidget* window) {
    // Later calls reuse the pipe; if it cannot be made, signal handling stays as it was.
    if (g_signalPipe[0] < 0 && ::pipe2(g_signalPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, window);
    QObject::connect(notifier, &QSocketNotifier::activated, window,
                     [window = QPointer<QWidget>(window)] {
                         char bytes[16];
                         // The read end is non-blocking, so this stops once the pipe is empty;
                         // bytes left would fire the notifier again.
                         while (::read(g_signalPipe[0], bytes, sizeof bytes) > 0) {
                         }
                         if (window)
                             window->close();
                     });
    struct sigaction action = {};
    action.sa_handler = OnTerminationSignal;
    // SA_RESETHAND restores the default action on delivery, so repeating the same signal works
    // even when the event loop hangs.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(signal, &action, nullptr);
}

} // namespace app
