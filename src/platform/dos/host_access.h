#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <optional>

// Host-side checks the file layer shares. Internal to src/platform.
namespace platform::dos::detail {

// stat() with symbolic links followed.
std::optional<struct stat> StatFollow(const std::filesystem::path& path);

// The user may read the directory and enter it.
bool CanEnterDirectory(const std::filesystem::path& path);

// Read-only as the attribute says: no write bit for anyone, or this user may not write it.
bool IsReadOnlyHost(const std::filesystem::path& path, const struct stat& st);

// Opens a regular file without ever blocking on a FIFO or taking a terminal; -1 when the
// path is not a regular file or cannot be opened with `flags`.
int OpenRegular(const std::filesystem::path& path, int flags);

// The process's file mode creation mask, read without changing it where the system tells it:
// for the moment umask() holds another value, a file another thread creates would get that one.
mode_t ProcessUmask();

}  // namespace platform::dos::detail
