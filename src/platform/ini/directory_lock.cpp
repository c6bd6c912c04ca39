#include "platform/ini/directory_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace platform::ini {

std::optional<DirectoryLock> DirectoryLock::Acquire(const std::filesystem::path& dir,
                                                    std::chrono::milliseconds wait) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    // flock() belongs to the open file description, so threads of one process that each open
    // the directory exclude each other too. Polled rather than blocking, to bound the wait.
    // The poll is short and does not back off: a writer that writes again at once frees the
    // lock only for the tens of microseconds between its writes, and a waiter that slept longer
    // would miss every such gap and run out of time.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    constexpr auto kPause = std::chrono::microseconds(20);
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) ||
            std::chrono::steady_clock::now() >= deadline) {
            ::close(fd);
            return std::nullopt;
        }
        std::this_thread::sleep_for(kPause);
    }
    return DirectoryLock(fd);
}

DirectoryLock::DirectoryLock(DirectoryLock&& other) noexcept : fd_(other.fd_) {
    other.fd_ = -1;
}

DirectoryLock::~DirectoryLock() {
    if (fd_ >= 0) {
        ::close(fd_);  // releases the lock
    }
}

}  // namespace platform::ini
