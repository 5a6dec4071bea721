/*
 * Turns SIGTERM and SIGINT into a Qt signal using a socket pair. The handler only writes one byte
 * to one end. A QSocketNotifier on the other end reads that byte on the UI thread and emits
 * received, once per byte read.
 */
#include "gui/app/termination_signal.h"

#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

namespace nimbix {

namespace {

// The pair is file-scope because the handler cannot reach the object.
int g_signalPipe[2] = {-1, -1};

void OnSignal(int) {
    // write is async-signal-safe, so the handler does nothing else.
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &byte, 1);
}

}  // namespace

TerminationSignal::TerminationSignal(QObject* parent) : QObject(parent) {
    // If the pair cannot be made, no notifier and no handlers are installed and both signals keep
    // their default action.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0) {
        return;
    }
    notifier_ = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        char byte;
        [[maybe_unused]] const ssize_t n = ::read(g_signalPipe[0], &byte, 1);
        emit received();
    });
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    // System calls interrupted by the signal resume instead of failing.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

}  // namespace nimbix
