#pragma once

#include <chrono>
#include <filesystem>
#include <optional>

// The advisory lock every writer of this engine takes on the directory that holds the file it
// replaces. A lock on the directory, not on the file, because the file is replaced by a rename
// (a lock on the old file would guard nothing once the new one stands), and because it needs no
// file of its own: nothing is left behind, no name grows longer than the target's, and no lock
// file can be swapped for a link. Writers of different files in one directory wait for each
// other; a write takes milliseconds. Readers take no lock. A process that dies releases it.
namespace platform::ini {

class DirectoryLock {
  public:
    // How long a writer waits for another before it gives up.
    static constexpr std::chrono::milliseconds kWait{3000};

    // The lock on `dir`, waiting at most `wait`; nullopt when the directory cannot be opened,
    // its file system refuses the lock, or another holder keeps it longer, with errno telling
    // which: that of the open or the lock that failed, EWOULDBLOCK when the wait ran out.
    static std::optional<DirectoryLock> Acquire(const std::filesystem::path& dir,
                                                std::chrono::milliseconds wait = kWait);

    DirectoryLock(DirectoryLock&& other) noexcept;
    DirectoryLock& operator=(DirectoryLock&&) = delete;
    DirectoryLock(const DirectoryLock&) = delete;
    ~DirectoryLock();

  private:
    explicit DirectoryLock(int fd) : fd_(fd) {}
    int fd_;
};

}  // namespace platform::ini
