#include "platform/dos/host_access.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <fstream>
#include <string>

namespace platform::dos::detail {

std::optional<struct stat> StatFollow(const std::filesystem::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        return std::nullopt;
    }
    return st;
}

bool CanEnterDirectory(const std::filesystem::path& path) {
    const auto st = StatFollow(path);
    if (!st || !S_ISDIR(st->st_mode)) {
        return false;
    }
    if (::faccessat(AT_FDCWD, path.c_str(), X_OK, AT_EACCESS) != 0) {
        return false;
    }
    DIR* dir = ::opendir(path.c_str());
    if (!dir) {
        return false;
    }
    ::closedir(dir);
    return true;
}

bool IsReadOnlyHost(const std::filesystem::path& path, const struct stat& st) {
    // Root may write a file without write bits; the program still treats it as read-only,
    // as "chmod a-w" means it to be.
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) {
        return true;
    }
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0;
}

int OpenRegular(const std::filesystem::path& path, int flags) {
    const auto before = StatFollow(path);
    if (!before || !S_ISREG(before->st_mode)) {
        return -1;
    }
    // O_NONBLOCK in case the entry was swapped for a FIFO after the test; no effect on a
    // regular file.
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    const int fl = ::fcntl(fd, F_GETFL);
    if (fl >= 0) {
        ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
    }
    return fd;
}

mode_t ProcessUmask() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("Umask:", 0) == 0) {
            const std::size_t start = line.find_first_not_of(" \t", 6);
            unsigned value = 0;
            if (start != std::string::npos &&
                std::from_chars(line.data() + start, line.data() + line.size(), value, 8).ec ==
                    std::errc()) {
                return static_cast<mode_t>(value & 0777);
            }
            break;
        }
    }
    // Without the report, the mask is read by setting it; the most restrictive one in the
    // meantime can only keep a file from being too open.
    const mode_t mask = ::umask(077);
    ::umask(mask);
    return mask;
}

}  // namespace platform::dos::detail
