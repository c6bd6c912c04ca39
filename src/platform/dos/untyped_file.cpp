#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <vector>

#include "platform/dos/dos_fs.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/host_access.h"

namespace fs = std::filesystem;

namespace platform::dos {
namespace {

void SyncDirectory(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

UntypedFile::~UntypedFile() {
    Close();
}

bool UntypedFile::Reset(std::string_view path) {
    Close();
    const auto host = DosToHostPath(path);
    if (!host) {
        return false;
    }
    const int mode = GetFileMode();
    int flags = O_RDONLY;
    if (mode == FM_WRITE || mode == FM_READWRITE) {
        const auto st = detail::StatFollow(*host);
        if (!st || detail::IsReadOnlyHost(*host, *st)) {
            return false;
        }
        flags = mode == FM_WRITE ? O_WRONLY : O_RDWR;
    }
    fd_ = detail::OpenRegular(*host, flags);
    return fd_ >= 0;
}

bool UntypedFile::Rewrite(std::string_view path, std::string_view accessOf) {
    Close();
    const auto host = DosToHostPath(path);
    if (!host || !host->has_filename()) {
        return false;
    }
    std::optional<struct stat> model;
    if (!accessOf.empty()) {
        const auto modelHost = DosToHostPath(accessOf);
        model = modelHost ? detail::StatFollow(*modelHost) : std::nullopt;
        if (!model) {
            return false;
        }
    }
    fs::path target = *host;
    struct stat link {};
    if (::lstat(target.c_str(), &link) == 0) {
        // A symbolic link is followed: the file it names gets the new contents.
        std::error_code ec;
        if (S_ISLNK(link.st_mode)) {
            target = fs::canonical(target, ec);
            if (ec) {
                return false;  // dangling
            }
        }
        const auto st = detail::StatFollow(target);
        if (!st || !S_ISREG(st->st_mode) || detail::IsReadOnlyHost(target, *st)) {
            return false;
        }
        targetMode_ = st->st_mode & 07777;
        if (model) {
            targetMode_ &= model->st_mode & 0777;
            // Whatever it held stays no more open than the new contents will be, even should
            // the write fail; where it is not ours to change, the new file replaces it anyway.
            if ((st->st_mode & 07777) != targetMode_) {
                ::chmod(target.c_str(), static_cast<mode_t>(targetMode_));
            }
        }
    } else {
        const auto dir = detail::StatFollow(target.parent_path());
        if (!dir || !S_ISDIR(dir->st_mode)) {
            return false;
        }
        // A new file follows the user's mask, and with a model no more than the model allows.
        targetMode_ = (model ? (model->st_mode & 0777) : 0666) & ~detail::ProcessUmask();
    }
    // Beside the file, so that the rename stays on one file system; hidden and without the
    // .INI extension, so no listing shows it; short enough for any file name limit.
    const std::string base = target.filename().string().substr(0, 128);
    std::string pattern = (target.parent_path() / ("." + base)).string();
    pattern += ".new-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    fd_ = fd;
    stagedPath_ = name.data();
    targetPath_ = target.string();
    accessOf_ = model;
    return true;
}

std::size_t UntypedFile::BlockRead(void* buffer, std::size_t count) {
    if (fd_ < 0) {
        return 0;
    }
    auto* out = static_cast<char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::read(fd_, out + done, count - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            failed_ = true;
        }
        if (n <= 0) {
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    return done;
}

std::size_t UntypedFile::BlockWrite(const void* buffer, std::size_t count) {
    if (fd_ < 0) {
        return 0;
    }
    const auto* in = static_cast<const char*>(buffer);
    std::size_t done = 0;
    while (done < count) {
        const ssize_t n = ::write(fd_, in + done, count - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            failed_ = true;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    return done;
}

std::optional<std::int64_t> UntypedFile::FileSize() const {
    struct stat st {};
    if (fd_ < 0 || ::fstat(fd_, &st) != 0) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(st.st_size);
}

bool UntypedFile::Commit() {
    if (fd_ < 0 || stagedPath_.empty()) {
        return false;
    }
    bool ok = true;
    mode_t mode = static_cast<mode_t>(targetMode_);
    struct stat old {};
    if (accessOf_) {
        // The owner and group of the file it copies, as far as the process may set them: all
        // of it for root, the group for a member of it. A group that stays another one must
        // not read what only the file's own group could.
        if (::fchown(fd_, accessOf_->st_uid, accessOf_->st_gid) != 0) {
            [[maybe_unused]] const int ignored =
                ::fchown(fd_, static_cast<uid_t>(-1), accessOf_->st_gid);
        }
        struct stat now {};
        if (::fstat(fd_, &now) != 0 || now.st_gid != accessOf_->st_gid) {
            mode &= static_cast<mode_t>(~070);
        }
    } else if (::stat(targetPath_.c_str(), &old) == 0) {
        // Root replacing a user's file leaves it the user's; failing that is no error.
        [[maybe_unused]] const int ignored = ::fchown(fd_, old.st_uid, old.st_gid);
    }
    ok = ::fchmod(fd_, mode) == 0;
    ok = ok && ::fsync(fd_) == 0;
    ok = ::close(fd_) == 0 && ok;
    fd_ = -1;
    ok = ok && ::rename(stagedPath_.c_str(), targetPath_.c_str()) == 0;
    if (ok) {
        SyncDirectory(fs::path(targetPath_).parent_path());
    } else {
        ::unlink(stagedPath_.c_str());
    }
    stagedPath_.clear();
    targetPath_.clear();
    accessOf_.reset();
    return ok;
}

void UntypedFile::Close() {
    failed_ = false;
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!stagedPath_.empty()) {
        ::unlink(stagedPath_.c_str());  // never committed: the file stays as it was
        stagedPath_.clear();
        targetPath_.clear();
    }
    accessOf_.reset();
}

}  // namespace platform::dos
