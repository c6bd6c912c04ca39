#include "platform/ini/quiet_thread.h"

#include <pthread.h>
#include <signal.h>

#include <system_error>

namespace platform::ini {

std::future<void> StartQuietly(const std::function<void()>& work) {
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    // The thread takes the mask of the one that starts it.
    if (::pthread_sigmask(SIG_SETMASK, &all, &before) != 0) {
        return {};
    }
    std::future<void> started;
    try {
        started = std::async(std::launch::async, work);
    } catch (const std::system_error&) {
        started = {};
    }
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    return started;
}

}  // namespace platform::ini
