/*
 * Answers questions about files and drives named the DOS way by asking the host. Paths go through
 * DosToHostPath and drive letters through DriveRootHostPath; the result is then tested with the
 * host access helpers or statvfs. Failure shows as nullopt for attributes and -1 for OpenFile and
 * the free-space calls. The default open mode is merely kept in the shared State().
 */
#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <limits>

#include "platform/dos/ascii_case.h"
#include "platform/dos/dos_fs.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/dos_state.h"
#include "platform/dos/host_access.h"

namespace platform::dos {

std::optional<unsigned> GetFileAttributes(std::string_view path) {
    const auto host = DosToHostPath(path);
    if (!host) {
        return std::nullopt;
    }
    // DosToHostPath accepts a missing last component, so this is where a missing file is noticed.
    // Links are followed: type and write access are the target's, while the hidden test below uses
    // the link's own name.
    const auto st = detail::StatFollow(*host);
    if (!st) {
        return std::nullopt;
    }
    unsigned attributes = 0;
    if (S_ISREG(st->st_mode)) {
        attributes |= FA_ARCHIVE;
    } else if (S_ISDIR(st->st_mode)) {
        attributes |= FA_DIRECTORY;
    } else {
        attributes |= FA_SYSTEM;  // devices, pipes, sockets
    }
    if (detail::IsReadOnlyHost(*host, *st)) {
        attributes |= FA_READONLY;
    }
    // The name as it stands on disk; a trailing "/" leaves an empty file name, so take the
    // last real component.
    const std::string name =
        host->has_filename() ? host->filename().string() : host->parent_path().filename().string();
    if (!name.empty() && name[0] == '.' && host->has_relative_path()) {
        attributes |= FA_HIDDEN;
    }
    return attributes;
}

// Only tests existence: without OF_EXIST it fails, and 0 means the file could be opened for
// reading, not a handle. Wildcards are refused because "*" and "?" are legal in host names and
// would be matched literally.
int OpenFile(std::string_view path, unsigned style) {
    if ((style & OF_EXIST) == 0 || path.empty() || path.find_first_of("*?") != path.npos) {
        return -1;
    }
    const auto host = DosToHostPath(path);
    if (!host) {
        return -1;
    }
    const int fd = detail::OpenRegular(*host, O_RDONLY);
    if (fd < 0) {
        return -1;
    }
    ::close(fd);
    return 0;
}

bool DriveReady(char letter) {
    const auto root = DriveRootHostPath(letter);
    return root && detail::CanEnterDirectory(*root);
}

namespace {

// The free bytes of the file system that holds `host`, capped; -1 when it cannot be asked.
std::int32_t FreeBytesOf(const std::filesystem::path& host) {
    struct statvfs info {};
    if (::statvfs(host.c_str(), &info) != 0) {
        return -1;
    }
    // What an unprivileged user may fill, not the blocks kept for root.
    const unsigned long long bytes = static_cast<unsigned long long>(info.f_bavail) *
                                     static_cast<unsigned long long>(info.f_frsize);
    // 5,000,000,000 free bytes are reported as 2,147,483,647.
    constexpr auto kCap = static_cast<unsigned long long>(std::numeric_limits<std::int32_t>::max());
    return static_cast<std::int32_t>(bytes > kCap ? kCap : bytes);
}

}  // namespace

// 0 is the current drive and 1 to 26 are A: to Z:, so 3 gives 'A' + 3 - 1 = 'C'.
std::int32_t DiskFree(int drive) {
    if (drive < 0 || drive > 26) {
        return -1;
    }
    const char letter =
        drive == 0 ? detail::State().currentDrive : static_cast<char>('A' + drive - 1);
    if (!DriveReady(letter)) {
        return -1;
    }
    return FreeBytesOf(*DriveRootHostPath(letter));
}

// Only the directory part counts, so the file need not exist. "C:X.INI" asks about C:'s current
// directory; a bare "X.INI" has no directory part and gives -1.
std::int32_t DiskFreeAt(std::string_view path) {
    const DosPathParts parts = SplitDosPath(path);
    const auto dir = parts.dir.empty() ? std::nullopt : DosToHostPath(parts.dir);
    if (!dir || !detail::CanEnterDirectory(*dir)) {
        return -1;
    }
    return FreeBytesOf(*dir);
}

int GetFileMode() {
    return detail::State().fileMode;
}

void SetFileMode(int mode) {
    detail::State().fileMode = mode;
}

}  // namespace platform::dos
