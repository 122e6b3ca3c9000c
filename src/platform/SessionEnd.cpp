/*
 * Routes the session-ending signals through a socket pair. The handler writes one byte; a notifier
 * in the event loop drains the bytes, stops listening and calls the callback once.
 */
#include "platform/SessionEnd.h"

#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QSocketNotifier>
#include <cerrno>

namespace platform {

namespace {

// Written by the handler, read in the event loop: a signal handler may do nothing more.
int signalled[2] = {-1, -1};

void noteSignal(int)
{
    // write may change errno, and the interrupted code must find its own value again.
    const int saved = errno;
    const char byte = 1;
    (void)!::write(signalled[1], &byte, 1);
    errno = saved;
}

}  // namespace

void onEndOfSession(std::function<void()> onEnd)
{
    // Set up already: a second call changes nothing, and its callback is dropped.
    if (signalled[0] >= 0) return;
    // On failure no handler is set, and the signals keep their default action.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalled) != 0) return;
    auto* notifier = new QSocketNotifier(signalled[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier, onEnd = std::move(onEnd)] {
        char bytes[16];
        // The socket is non-blocking, so this reads until it is empty: a burst of signals leads to
        // one call.
        while (::read(signalled[0], bytes, sizeof bytes) > 0) {
        }
        // Disabled before the call, so later signals only fill the socket.
        notifier->setEnabled(false);
        if (onEnd) onEnd();
    });
    struct sigaction action {};
    action.sa_handler = &noteSignal;
    sigemptyset(&action.sa_mask);
    // System calls that the handler interrupts resume instead of failing.
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) ::sigaction(signal, &action, nullptr);
}

}  // namespace platform
