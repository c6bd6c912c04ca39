/*
 * Answers questions about files given by DOS path, builds display and backup names from such
 * paths, and copies files. The attribute, drive letter and size queries, like the copy, ask
 * FileExists first, so a missing file is settled before anything else is read. Sizes and free
 * space are cut down to whole KB, and a failed measurement becomes 0, which callers cannot tell
 * from a true zero.
 */
#include "profile/file_utils.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <vector>

#include "platform/dos/ascii_case.h"
#include "platform/dos/dos_fs.h"
#include "platform/dos/dos_path.h"
#include "platform/ini/backup_copy.h"
#include "profile/support_paths.h"

namespace profile {
namespace {

// The default open mode set for the duration of one operation and put back after it.
class ScopedFileMode {
  public:
    explicit ScopedFileMode(int mode) : saved_(platform::dos::GetFileMode()) {
        platform::dos::SetFileMode(mode);
    }
    ~ScopedFileMode() { platform::dos::SetFileMode(saved_); }
    // A copy would put the saved mode back a second time, perhaps over a mode set since.
    ScopedFileMode(const ScopedFileMode&) = delete;
    ScopedFileMode& operator=(const ScopedFileMode&) = delete;

  private:
    int saved_;
};

// Attributes that cannot be read count as none set, which makes both IsReadOnly and IsEditable
// answer false.
unsigned AttributesOf(std::string_view path) {
    return platform::dos::GetFileAttributes(path).value_or(0);
}

}  // namespace

bool IsWinIni(std::string_view fullPath) {
    // An empty path is no file, even before the support paths are computed.
    return !fullPath.empty() && platform::dos::AsciiEqualIgnoreCase(fullPath, WinIniPath.view());
}

bool FileExists(std::string_view path) {
    return platform::dos::OpenFile(path, platform::dos::OF_EXIST) != -1;
}

bool IsReadOnly(std::string_view path) {
    return FileExists(path) && (AttributesOf(path) & platform::dos::FA_READONLY) != 0;
}

bool IsEditable(std::string_view path) {
    if (!FileExists(path)) {
        return false;
    }
    const unsigned attributes = AttributesOf(path);
    if ((attributes &
         (platform::dos::FA_READONLY | platform::dos::FA_HIDDEN | platform::dos::FA_SYSTEM)) != 0) {
        return false;
    }
    return (attributes & platform::dos::FA_ARCHIVE) != 0;
}

std::string DriveLabel(std::string_view path) {
    const char letter = path.empty() ? 'c' : platform::dos::AsciiLower(path.front());
    return std::string{'[', '-', letter, '-', ']'};
}

std::string ShortenPath(std::string_view path) {
    std::vector<std::size_t> slashes;
    for (std::size_t i = 0; i < path.size(); ++i) {
        if (path[i] == '\\') {
            slashes.push_back(i);
        }
    }
    // With three backslashes the second and the second to last are the same one, so nothing would
    // lie between them to replace. With four, C:\A\B\C\F.INI keeps C:\A and \C\F.INI and becomes
    // C:\A\...\C\F.INI.
    if (slashes.size() < 4) {
        return platform::dos::AsciiUpperCopy(path);
    }
    std::string shortened(path.substr(0, slashes[1]));
    shortened += "\\...";
    shortened += path.substr(slashes[slashes.size() - 2]);
    return platform::dos::AsciiUpperCopy(shortened);
}

std::string MakeBackupPath(std::string_view fullPath, std::string_view extension) {
    const platform::dos::DosPathParts parts = platform::dos::SplitDosPath(fullPath);
    // No separator is added between directory and name, so the directory part has to bring its own
    // trailing backslash.
    std::string backup = parts.dir + parts.name + "." + std::string(extension);
    if (backup.size() > platform::dos::kMaxPathLength) {
        return {};
    }
    return backup;
}

char DriveLetter(std::string_view path) {
    if (!FileExists(path)) {
        return '\0';
    }
    const std::string dir = platform::dos::SplitDosPath(path).dir;
    return dir.empty() ? '\0' : platform::dos::AsciiUpper(dir.front());
}

std::int32_t FileSizeKB(std::string_view path) {
    if (!FileExists(path)) {
        return 0;
    }
    std::optional<std::int64_t> size;
    {
        // Locals are destroyed in reverse order, so the file goes before the earlier mode is put
        // back.
        ScopedFileMode readOnly(platform::dos::FM_READ);
        platform::dos::UntypedFile file;
        if (file.Reset(path)) {
            size = file.FileSize();
        }
    }
    if (!size) {
        return 0;
    }
    // The remainder is dropped: 1023 bytes give 0 and 2048 give 2. The clamp matters from 2 TB up,
    // where the count of KB no longer fits 32 bits.
    const std::int64_t kb = *size / 1024;
    return static_cast<std::int32_t>(
        std::min<std::int64_t>(kb, std::numeric_limits<std::int32_t>::max()));
}

std::int32_t FreeSpaceKB(char driveLetter) {
    const char letter = platform::dos::AsciiUpper(driveLetter);
    if (letter < 'A' || letter > 'Z') {
        return 0;
    }
    // Drives are numbered from 1 for A, so 'c' is raised to 'C' and asked for as 3. A negative
    // answer means failure and is turned into 0.
    const std::int32_t bytes = platform::dos::DiskFree(letter - 'A' + 1);
    return bytes < 0 ? 0 : bytes / 1024;
}

std::int32_t FreeSpaceKBAt(std::string_view path) {
    const std::int32_t bytes = platform::dos::DiskFreeAt(path);
    return bytes < 0 ? 0 : bytes / 1024;
}

bool CopyFile(std::string_view source, std::string_view destination) {
    if (source.empty() || destination.empty() || !FileExists(source)) {
        return false;
    }
    const auto from = platform::dos::DosToHostPath(source);
    const auto to = platform::dos::DosToHostPath(destination);
    // The copy is staged beside the destination and takes its place only when complete, so a
    // failed copy (a full disk) never leaves a torn file where an earlier backup stood; a link
    // at the destination is replaced, since another user may have planted it there.
    return from && to && platform::ini::CopyFileSafely(*from, *to);
}

}  // namespace profile
