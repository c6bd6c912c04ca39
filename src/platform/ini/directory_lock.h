#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <utility>

// The advisory lock every writer of this engine takes on the directory that holds the file it
// replaces. A lock on the directory, not on the file, because the file is replaced by a rename
// (a lock on the old file would guard nothing once the new one stands), and because it needs no
// file of its own: a write that ends leaves nothing behind, no name grows longer than the target's,
// and no lock file can be swapped for a link. Writers of different files in one directory wait for
// each other; a write takes milliseconds. Readers take no lock. A process that dies releases it.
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

    // Under the lock: removes what writers killed mid-write left in the directory
    // (RemoveLeftoverTemporaries) and marks a write in progress until the lock goes, by an empty
    // file of a fixed name (kWriteMark) that only a writer killed while it held the lock leaves.
    // The directory is listed only when it is small (a listing then costs no more than a few
    // entries' lookup) or the mark shows that an earlier writer died, so that a write's time does
    // not grow with the number of files beside it. Where the mark cannot be made (another
    // user's mark in a shared directory, ...), every write lists the directory.
    void TidyAndMark();
    static constexpr const char* kWriteMark = ".quintell-writing";
    // Directories no larger than this (their st_size) are listed on every write.
    static constexpr long long kSmallDirectoryBytes = 64LL * 1024;

    DirectoryLock(DirectoryLock&& other) noexcept;
    DirectoryLock& operator=(DirectoryLock&&) = delete;
    DirectoryLock(const DirectoryLock&) = delete;
    ~DirectoryLock();

  private:
    explicit DirectoryLock(int fd, std::filesystem::path dir) : fd_(fd), dir_(std::move(dir)) {}
    int fd_;
    std::filesystem::path dir_;
    bool marked_ = false;
};

}  // namespace platform::ini
