#include "platform/ini/atomic_write.h"

#include "platform/dos/host_access.h"
#include "platform/ini/ini_text.h"
#include "platform/ini/write_failure.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <dirent.h>
#include <sys/random.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <memory>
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

constexpr std::string_view kTempPrefix = ".quintell-";
constexpr std::string_view kTempSuffix = ".tmp";
constexpr std::size_t kTempRandomDigits = 16;
// A name taken by another file is tried again with new random digits this many times.
constexpr int kTempNameTries = 16;

std::uint64_t RandomBits() {
    std::uint64_t bits = 0;
    if (::getrandom(&bits, sizeof bits, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof bits)) {
        static std::atomic<std::uint64_t> counter{0};
        bits = (static_cast<std::uint64_t>(::getpid()) << 32) ^
               static_cast<std::uint64_t>(
                   std::chrono::steady_clock::now().time_since_epoch().count()) ^
               (counter.fetch_add(1) * 0x9E3779B97F4A7C15ull);
    }
    return bits;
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

// Writes `bytes` to a new file in `dir` and gives its name in `temp`: with `unnamed`, a file
// without a name until it is complete (a writer killed before that leaves nothing behind);
// otherwise a file created under its temporary name at once. On failure nothing remains.
Outcome WriteThrough(fs::path& temp, const fs::path& dir, std::string_view bytes,
                     const struct stat* old, mode_t mode, bool unnamed) {
    int raw = -1;
    if (unnamed) {
        raw = OpenUnnamed(dir);
    } else {
        for (int i = 0; i < kTempNameTries && raw < 0; ++i) {
            temp = dir / TemporaryName();
            raw = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            if (raw < 0 && errno != EEXIST) {
                break;
            }
        }
    }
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
        for (int i = 0; i < kTempNameTries && !named; ++i) {
            temp = dir / TemporaryName();
            if (::linkat(AT_FDCWD, procPath.c_str(), AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) ==
                0) {
                named = true;
            } else if (errno != EEXIST) {
                return Outcome::kUnsupported;
            }
        }
        if (!named) {
            Note(WriteStep::kLink, EEXIST);
            return Outcome::kFailed;
        }
    }
    if (!fd.Close()) {
        return fail(WriteStep::kClose);
    }
    return Outcome::kDone;
}

}  // namespace

std::string TemporaryName() {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::uint64_t bits = RandomBits();
    std::string name(kTempPrefix);
    for (std::size_t i = 0; i < kTempRandomDigits; ++i, bits >>= 4) {
        name += kDigits[bits & 0xF];
    }
    name += kTempSuffix;
    return name;
}

bool IsTemporaryName(std::string_view name) {
    if (name.size() != kTempPrefix.size() + kTempRandomDigits + kTempSuffix.size() ||
        !name.starts_with(kTempPrefix) || !name.ends_with(kTempSuffix)) {
        return false;
    }
    const std::string_view digits = name.substr(kTempPrefix.size(), kTempRandomDigits);
    return digits.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// Earlier writers named their temporary files ".NAME.qtmp<pid>-<n>" and took no lock, so such
// a file is a leftover only when no process of that number runs any more.
bool IsLeftoverOfAGoneEarlierWriter(std::string_view name) {
    const std::size_t mark = name.rfind(".qtmp");
    if (name.size() < 2 || name[0] != '.' || mark == std::string_view::npos || mark == 0) {
        return false;
    }
    const std::string_view rest = name.substr(mark + 5);
    const std::size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string_view::npos || dash + 1 == rest.size() || dash > 9 ||
        rest.find_first_not_of("0123456789-") != std::string_view::npos ||
        rest.find('-', dash + 1) != std::string_view::npos) {
        return false;
    }
    const pid_t pid = static_cast<pid_t>(std::stol(std::string(rest.substr(0, dash))));
    return pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH;
}

void RemoveLeftoverTemporaries(const fs::path& dir) {
    std::unique_ptr<DIR, int (*)(DIR*)> handle(::opendir(dir.c_str()), ::closedir);
    if (!handle) {
        return;
    }
    while (const dirent* entry = ::readdir(handle.get())) {
        if (IsTemporaryName(entry->d_name) || IsLeftoverOfAGoneEarlierWriter(entry->d_name)) {
            ::unlinkat(::dirfd(handle.get()), entry->d_name, 0);
        }
    }
}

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

    fs::path temp;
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
