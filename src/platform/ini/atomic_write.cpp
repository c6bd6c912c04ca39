#include "platform/ini/atomic_write.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <system_error>

#include "platform/dos/host_access.h"
#include "platform/ini/ini_text.h"
#include "platform/ini/write_failure.h"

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

// The pieces one after another, a bounded number of them and of their bytes per call. Small
// pieces (a batch's values and the short runs of text between them) are copied together first,
// since the kernel's cost of a piece outweighs its copy. The disk is asked to begin
// writing each part of a large file as soon as the part is written, so that the fsync before
// the rename waits for the last part rather than the whole file.
bool WriteAllPieces(int fd, std::span<const std::string_view> pieces) {
    constexpr std::size_t kBatch = 512;                       // below IOV_MAX
    constexpr std::size_t kPart = std::size_t{2} << 20;       // bytes per call at most
    constexpr std::size_t kSmall = 4096;                      // a piece copied together with others
    constexpr std::size_t kGathered = std::size_t{64} << 10;  // room for them per call
    std::string gathered;
    gathered.reserve(kGathered);  // never grows: the pieces point into it
    std::size_t next = 0;         // the first piece not yet written whole
    std::size_t written = 0;      // of that piece
    off_t total = 0;              // bytes written in all
    off_t started = 0;            // those the disk was asked to write
    while (next < pieces.size()) {
        iovec vec[kBatch];
        std::size_t n = 0;
        std::size_t bytes = 0;
        bool lastGathered = false;
        gathered.clear();
        for (std::size_t i = next; i < pieces.size() && n < kBatch && bytes < kPart; ++i) {
            const std::size_t skip = i == next ? written : 0;
            if (pieces[i].size() <= skip) {
                continue;
            }
            const std::size_t take = std::min(pieces[i].size() - skip, kPart - bytes);
            const char* from = pieces[i].data() + skip;
            if (take <= kSmall) {
                if (gathered.size() + take > kGathered) {
                    break;  // the next call takes it
                }
                gathered.append(from, take);
                if (lastGathered) {
                    vec[n - 1].iov_len += take;
                } else {
                    vec[n].iov_base = gathered.data() + gathered.size() - take;
                    vec[n].iov_len = take;
                    ++n;
                }
                lastGathered = true;
            } else {
                vec[n].iov_base = const_cast<char*>(from);
                vec[n].iov_len = take;
                ++n;
                lastGathered = false;
            }
            bytes += take;
        }
        if (n == 0) {
            return true;
        }
        ssize_t done = ::writev(fd, vec, static_cast<int>(n));
        if (done < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        total += static_cast<off_t>(done);
        if (total - started >= static_cast<off_t>(kPart)) {
            // Only a request: where the file system refuses it, the fsync writes it all.
            (void)::sync_file_range(fd, started, total - started, SYNC_FILE_RANGE_WRITE);
            started = total;
        }
        auto left = static_cast<std::size_t>(done);
        while (next < pieces.size() && left >= pieces[next].size() - written) {
            left -= pieces[next].size() - written;
            written = 0;
            ++next;
        }
        written += left;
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

// An unnamed file in the directory that vanishes with its descriptor unless it is linked; -1
// where the file system does not offer it.
int OpenUnnamed(int dirFd) {
#ifdef O_TMPFILE
    return ::openat(dirFd, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
#else
    (void)dirFd;
    errno = EOPNOTSUPP;
    return -1;
#endif
}

enum class Outcome { kDone, kFailed, kUnsupported };

// Writes the new contents (`fill` writes them to the descriptor it is given; false with errno
// when it fails) to a new file in the directory `dirFd` and gives its name in `temp`: with
// `unnamed`, a file without a name until it is complete (a writer killed before that leaves
// nothing behind); otherwise a file created under its temporary name at once. The new file
// gets `mode`, and the owner and group of `owner` where the process may give them; with
// `groupMustMatch`, it loses its group bits when its group stays another than `owner`'s. Names
// are relative to the directory, so that no full path need fit PATH_MAX. On failure nothing
// remains.
Outcome WriteThrough(std::string& temp, int dirFd, const ContentsWriter& fill,
                     const struct stat* owner, mode_t mode, bool groupMustMatch, bool unnamed) {
    int raw = -1;
    if (unnamed) {
        raw = OpenUnnamed(dirFd);
    } else {
        for (int i = 0; i < kTempNameTries && raw < 0; ++i) {
            temp = TemporaryName();
            raw = ::openat(dirFd, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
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
            ::unlinkat(dirFd, temp.c_str(), 0);
        }
        return Outcome::kFailed;
    };
    if (!fill(fd.get())) {
        return fail(WriteStep::kWrite);
    }
    if (owner != nullptr && (owner->st_uid != ::geteuid() || owner->st_gid != ::getegid())) {
        // Only root may give the file back to its owner; anyone else keeps the new owner.
        if (::fchown(fd.get(), owner->st_uid, owner->st_gid) != 0) {
            (void)::fchown(fd.get(), static_cast<uid_t>(-1), owner->st_gid);
        }
    }
    if (groupMustMatch && owner != nullptr) {
        struct stat now {};
        if (::fstat(fd.get(), &now) != 0 || now.st_gid != owner->st_gid) {
            mode &= static_cast<mode_t>(~070);  // a group that could not read the original
        }
    }
    if (::fchmod(fd.get(), mode) != 0) {
        return fail(WriteStep::kPermissions);
    }
    if (::fsync(fd.get()) != 0) {
        return fail(WriteStep::kSync);
    }
    if (unnamed) {
        const std::string procPath = Concat({"/proc/self/fd/", std::to_string(fd.get())});
        for (int i = 0; i < kTempNameTries && !named; ++i) {
            temp = TemporaryName();
            if (::linkat(AT_FDCWD, procPath.c_str(), dirFd, temp.c_str(), AT_SYMLINK_FOLLOW) == 0) {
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

// Puts new contents in the place of `name` in `dirFd` by a rename; true when done.
bool Replace(int dirFd, const std::string& name, const ContentsWriter& fill,
             const struct stat* owner, mode_t mode, bool groupMustMatch) {
    std::string temp;
    Outcome outcome = WriteThrough(temp, dirFd, fill, owner, mode, groupMustMatch, true);
    if (outcome == Outcome::kUnsupported) {
        outcome = WriteThrough(temp, dirFd, fill, owner, mode, groupMustMatch, false);
    }
    if (outcome != Outcome::kDone) {
        return false;
    }
    if (::renameat(dirFd, temp.c_str(), dirFd, name.c_str()) != 0) {
        Note(WriteStep::kRename);
        ::unlinkat(dirFd, temp.c_str(), 0);
        return false;
    }
    ::fsync(dirFd);
    return true;
}

// The directory that holds `file`, opened for the names in it; -1 with the step noted.
int OpenDirectoryOf(const fs::path& file) {
    fs::path dir = file.parent_path();
    if (dir.empty()) {
        dir = ".";
    }
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        Note(errno == ENOENT || errno == ENOTDIR ? WriteStep::kPath : WriteStep::kCheck);
    }
    return fd;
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

bool MayFollowLink(const fs::path& link, const struct stat& linkStat) {
    if (linkStat.st_uid == ::geteuid()) {
        return true;
    }
    fs::path dir = link.parent_path();
    if (dir.empty()) {
        dir = ".";
    }
    struct stat dirStat {};
    if (::stat(dir.c_str(), &dirStat) != 0) {
        return false;
    }
    const bool shared = (dirStat.st_mode & S_ISVTX) != 0 && (dirStat.st_mode & S_IWOTH) != 0;
    return !shared || dirStat.st_uid == linkStat.st_uid;
}

fs::path FollowLinks(const fs::path& path, int* error) {
    if (error != nullptr) {
        *error = 0;
    }
    fs::path p = path;
    for (int hops = 0; hops <= kMaxLinkHops; ++hops) {
        struct stat st {};
        if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
            return p;
        }
        if (!MayFollowLink(p, st)) {
            if (error != nullptr) {
                *error = EACCES;
            }
            return p;
        }
        std::error_code ec;
        const fs::path next = fs::read_symlink(p, ec);
        if (ec) {
            return p;
        }
        p = next.is_absolute() ? next : p.parent_path() / next;
    }
    if (error != nullptr) {
        *error = ELOOP;
    }
    return p;
}

int RefusedLink(const fs::path& path) {
    int error = 0;
    (void)FollowLinks(path, &error);
    return error == EACCES ? EACCES : 0;
}

bool WriteFileAtomically(const fs::path& target, std::string_view bytes) {
    const std::string_view one[] = {bytes};
    return WriteFileAtomically(target, std::span<const std::string_view>(one));
}

bool WriteFileAtomically(const fs::path& target, std::span<const std::string_view> pieces) {
    int linkError = 0;
    const fs::path file = FollowLinks(target, &linkError);
    if (linkError != 0) {
        Note(linkError == EACCES ? WriteStep::kLinkRefused : WriteStep::kCheck, linkError);
        return false;
    }
    const std::string name = file.filename().string();
    Fd dirFd(OpenDirectoryOf(file));
    if (dirFd.get() < 0) {
        return false;
    }

    struct stat old {};
    const bool exists = ::fstatat(dirFd.get(), name.c_str(), &old, 0) == 0;
    if (exists) {
        if (!S_ISREG(old.st_mode)) {
            Note(WriteStep::kCheck, S_ISDIR(old.st_mode) ? EISDIR : EINVAL);
            return false;
        }
        if ((old.st_mode & 0222) == 0) {
            Note(WriteStep::kCheck, EACCES);  // refused even where root could write it
            return false;
        }
        if (::faccessat(dirFd.get(), name.c_str(), W_OK, 0) != 0) {
            Note(WriteStep::kCheck);
            return false;
        }
    } else if (errno != ENOENT) {
        Note(WriteStep::kCheck);
        return false;
    }
    const mode_t mode = exists ? (old.st_mode & 07777) : (0666 & ~dos::detail::ProcessUmask());
    const auto fill = [pieces](int fd) { return WriteAllPieces(fd, pieces); };
    return Replace(dirFd.get(), name, fill, exists ? &old : nullptr, mode, false);
}

bool ReplaceFileAtomically(const fs::path& target, const ContentsWriter& fill,
                           const struct stat& model) {
    const std::string name = target.filename().string();
    Fd dirFd(OpenDirectoryOf(target));
    if (dirFd.get() < 0) {
        return false;
    }
    struct stat old {};
    mode_t mode = 0;
    if (::fstatat(dirFd.get(), name.c_str(), &old, AT_SYMLINK_NOFOLLOW) != 0) {
        if (errno != ENOENT) {
            Note(WriteStep::kCheck);
            return false;
        }
        mode = model.st_mode & 0777 & ~dos::detail::ProcessUmask();
    } else if (S_ISLNK(old.st_mode)) {
        // Whoever put the link there, the copy replaces the name and never goes through it.
        mode = model.st_mode & 0777 & ~dos::detail::ProcessUmask();
    } else if (!S_ISREG(old.st_mode)) {
        Note(WriteStep::kCheck, S_ISDIR(old.st_mode) ? EISDIR : EINVAL);
        return false;
    } else if ((old.st_mode & 0222) == 0 ||
               ::faccessat(dirFd.get(), name.c_str(), W_OK, AT_SYMLINK_NOFOLLOW) != 0) {
        Note(WriteStep::kCheck, (old.st_mode & 0222) == 0 ? EACCES : errno);
        return false;
    } else {
        mode = old.st_mode & model.st_mode & 0777;
    }
    return Replace(dirFd.get(), name, fill, &model, mode, true);
}

}  // namespace platform::ini
