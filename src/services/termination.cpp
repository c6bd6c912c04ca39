/*
 * Turns SIGTERM into a Qt signal through a pipe: the handler writes one byte, the notifier wakes
 * the event loop, and its slot empties the pipe before emitting, so several signals may merge into
 * one.
 */
#include "services/termination.h"

#include <fcntl.h>
#include <unistd.h>

#include <csignal>

#include <QSocketNotifier>

namespace services {

namespace {

// The handler may only write to a pipe; the event loop reads it.
int g_pipe[2] = {-1, -1};

void OnSigterm(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
}

}  // namespace

TerminationWatch::TerminationWatch(QObject* parent) : QObject(parent) {
    // A second object finds the pipe open and stays inert; its null notifier_ keeps its destructor
    // from closing the first one's pipe.
    if (g_pipe[0] >= 0 || ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    notifier_ = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        char bytes[16];
        // Non-blocking, so the loop ends once the pipe is empty.
        while (::read(g_pipe[0], bytes, sizeof bytes) > 0) {
        }
        emit terminationRequested();
    });
    struct sigaction action {};
    action.sa_handler = OnSigterm;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
}

TerminationWatch::~TerminationWatch() {
    if (notifier_ == nullptr) {
        return;
    }
    std::signal(SIGTERM, SIG_DFL);
    delete notifier_;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

}  // namespace services
