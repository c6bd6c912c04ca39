#include "platform/ini/directory_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

#include "platform/ini/atomic_write.h"

namespace platform::ini {

std::optional<DirectoryLock> DirectoryLock::Acquire(const std::filesystem::path& dir,
                                                    std::chrono::milliseconds wait) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    // flock() belongs to the open file description, so threads of one process that each open
    // the directory exclude each other too. Polled rather than blocking, to bound the wait.
    // The pause starts short, for the common wait of one write's milliseconds, and doubles up
    // to kLongestPause, so that a long wait costs few wake-ups. A writer that writes again at
    // once frees the lock only for tens of microseconds between its writes; at that pause a
    // waiter still meets many such gaps in the whole wait.
    const auto deadline = std::chrono::steady_clock::now() + wait;
    constexpr auto kFirstPause = std::chrono::microseconds(20);
    constexpr auto kLongestPause = std::chrono::microseconds(1000);
    auto pause = kFirstPause;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        const auto now = std::chrono::steady_clock::now();
        if ((error != EWOULDBLOCK && error != EINTR) || now >= deadline) {
            ::close(fd);
            errno = error == EINTR ? EWOULDBLOCK : error;
            return std::nullopt;
        }
        std::this_thread::sleep_for(
            std::min<std::chrono::steady_clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, kLongestPause);
    }
    return DirectoryLock(fd, dir);
}

void DirectoryLock::TidyAndMark() {
    if (fd_ < 0 || marked_) {
        return;
    }
    struct stat dirStat {};
    struct stat markStat {};
    const bool small = ::fstat(fd_, &dirStat) != 0 || dirStat.st_size <= kSmallDirectoryBytes;
    const bool died =
        ::fstatat(fd_, kWriteMark, &markStat, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT;
    if (small || died) {
        RemoveLeftoverTemporaries(dir_);
    }
    if (died) {
        // Only a regular file is the mark; unlinkat never follows a link another user planted.
        if (::fstatat(fd_, kWriteMark, &markStat, AT_SYMLINK_NOFOLLOW) == 0 &&
            S_ISREG(markStat.st_mode)) {
            (void)::unlinkat(fd_, kWriteMark, 0);
        }
    }
    const int mark =
        ::openat(fd_, kWriteMark, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (mark >= 0) {
        ::close(mark);
        marked_ = true;
    }
}

DirectoryLock::DirectoryLock(DirectoryLock&& other) noexcept
    : fd_(other.fd_), dir_(std::move(other.dir_)), marked_(other.marked_) {
    other.fd_ = -1;
    other.marked_ = false;
}

DirectoryLock::~DirectoryLock() {
    if (marked_) {
        (void)::unlinkat(fd_, kWriteMark, 0);  // the write ended: no leftover behind it
    }
    if (fd_ >= 0) {
        ::close(fd_);  // releases the lock
    }
}

}  // namespace platform::ini
