#include "platform/ini/atomic_write.h"

#include "platform/dos/host_access.h"
#include "platform/ini/ini_text.h"
#include "platform/ini/write_failure.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <string>
#include <system_error>

namespace platform::ini {
namespace {

namespace fs = std::filesystem;

// Notes the step that failed with its errno, before any clean-up can change errno.
void Note(WriteStep step, int error = errno) {
    detail::RecordWriteFailure(step, error);
}

class Fd {
  public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

  private:
    int fd_;
};

bool WriteAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

std::string TempName(const fs::path& target) {
    static std::atomic<unsigned> counter{0};
    return Concat({".", target.filename().native(), ".qtmp", std::to_string(::getpid()), "-",
                   std::to_string(counter.fetch_add(1))});
}

// An unnamed file in `dir` that vanishes with its descriptor unless it is linked; -1 where
// the file system does not offer it.
int OpenUnnamed(const fs::path& dir) {
#ifdef O_TMPFILE
    return ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
#else
    (void)dir;
    errno = EOPNOTSUPP;
    return -1;
#endif
}

void SyncDirectory(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

enum class Outcome { kDone, kFailed, kUnsupported };

// Writes `bytes` to a new file that ends up named `temp`: with `unnamed`, a file without a name
// until it is complete (a writer killed before that leaves nothing behind); otherwise a file
// created under `temp` at once. On failure nothing remains under `temp`.
Outcome WriteThrough(const fs::path& temp, const fs::path& dir, std::string_view bytes,
                     const struct stat* old, mode_t mode, bool unnamed) {
    const int raw = unnamed ? OpenUnnamed(dir)
                            : ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (raw < 0) {
        const bool unsupported =
            unnamed && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL);
        if (unsupported) {
            return Outcome::kUnsupported;
        }
        Note(WriteStep::kCreate);
        return Outcome::kFailed;
    }
    Fd fd(raw);
    bool named = !unnamed;
    const auto fail = [&](WriteStep step) {
        Note(step);
        if (named) {
            ::unlink(temp.c_str());
        }
        return Outcome::kFailed;
    };
    if (!WriteAll(fd.get(), bytes)) {
        return fail(WriteStep::kWrite);
    }
    if (::fchmod(fd.get(), mode) != 0) {
        return fail(WriteStep::kPermissions);
    }
    if (old != nullptr && (old->st_uid != ::geteuid() || old->st_gid != ::getegid())) {
        // Only root may give the file back to its owner; anyone else keeps the new owner.
        if (::fchown(fd.get(), old->st_uid, old->st_gid) != 0) {
            (void)::fchown(fd.get(), static_cast<uid_t>(-1), old->st_gid);
        }
    }
    if (::fsync(fd.get()) != 0) {
        return fail(WriteStep::kSync);
    }
    if (unnamed) {
        const std::string procPath = Concat({"/proc/self/fd/", std::to_string(fd.get())});
        if (::linkat(AT_FDCWD, procPath.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) != 0) {
            if (errno != EEXIST) {
                return Outcome::kUnsupported;
            }
            Note(WriteStep::kLink);
            return Outcome::kFailed;
        }
        named = true;
    }
    if (!fd.Close()) {
        return fail(WriteStep::kClose);
    }
    return Outcome::kDone;
}

}  // namespace

fs::path FollowLinks(const fs::path& path) {
    fs::path p = path;
    for (int hops = 0; hops < 40; ++hops) {
        std::error_code ec;
        if (!fs::is_symlink(fs::symlink_status(p, ec))) {
            return p;
        }
        const fs::path next = fs::read_symlink(p, ec);
        if (ec) {
            return p;
        }
        p = next.is_absolute() ? next : p.parent_path() / next;
    }
    return p;
}

bool WriteFileAtomically(const fs::path& target, std::string_view bytes) {
    const fs::path file = FollowLinks(target);
    fs::path dir = file.parent_path();
    if (dir.empty()) {
        dir = ".";
    }

    struct stat old {};
    const bool exists = ::stat(file.c_str(), &old) == 0;
    if (exists) {
        if (!S_ISREG(old.st_mode)) {
            Note(WriteStep::kCheck, S_ISDIR(old.st_mode) ? EISDIR : EINVAL);
            return false;
        }
        if ((old.st_mode & 0222) == 0) {
            Note(WriteStep::kCheck, EACCES);  // refused even where root could write it
            return false;
        }
        if (::access(file.c_str(), W_OK) != 0) {
            Note(WriteStep::kCheck);
            return false;
        }
    } else if (errno != ENOENT) {
        Note(WriteStep::kCheck);
        return false;
    }
    const mode_t mode = exists ? (old.st_mode & 07777) : (0666 & ~dos::detail::ProcessUmask());

    const fs::path temp = dir / TempName(file);
    Outcome outcome = WriteThrough(temp, dir, bytes, exists ? &old : nullptr, mode, true);
    if (outcome == Outcome::kUnsupported) {
        outcome = WriteThrough(temp, dir, bytes, exists ? &old : nullptr, mode, false);
    }
    if (outcome != Outcome::kDone) {
        return false;
    }
    if (::rename(temp.c_str(), file.c_str()) != 0) {
        Note(WriteStep::kRename);
        ::unlink(temp.c_str());
        return false;
    }
    SyncDirectory(dir);
    return true;
}

}  // namespace platform::ini
