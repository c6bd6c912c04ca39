/*
 * Translates DOS paths to host paths and back on top of the prefix's drive links. Going in,
 * ParseDosPath fills in the current drive and directory from State() and folds "." and ".." as
 * plain text; ResolveComponents then matches each component against the disk through FindEntry.
 * Going out, HostToDosPath makes the host path canonical and picks the drive with the deepest root
 * above it. The result of the last directory listing is shared between calls and is touched only
 * under g_lookupMutex.
 */
#include "platform/dos/dos_path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <ctime>
#include <memory>
#include <mutex>
#include <system_error>

#include "platform/dos/ascii_case.h"
#include "platform/dos/dos_lookup.h"
#include "platform/dos/dos_state.h"
#include "platform/dos/prefix.h"

namespace fs = std::filesystem;

namespace platform::dos {
namespace detail {

namespace {

bool IsSeparator(char c) {
    return c == '\\' || c == '/';
}

bool IsAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Uses lstat, so a dangling link counts as present; this is what keeps a drive with a dead link a
// drive. Any lstat failure reads as absent.
bool EntryExists(const fs::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

std::optional<ParsedDosPath> ParseDosPath(std::string_view dosPath) {
    // A NUL is refused because host calls take C strings and would see the path cut short there.
    if (dosPath.empty() || dosPath.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    ParsedDosPath parsed;
    std::string_view rest = dosPath;
    if (IsDriveQualified(rest)) {
        parsed.drive = AsciiUpper(rest[0]);
        rest.remove_prefix(2);
    } else if (rest.size() >= 2 && rest[1] == ':') {
        return std::nullopt;  // a drive that is no letter
    } else {
        parsed.drive = State().currentDrive;
    }
    // Also guards the array index below: DriveEntry refuses anything but a letter. The index needs
    // upper case too, so State().currentDrive must be held that way.
    if (!DriveEntry(parsed.drive)) {
        return std::nullopt;
    }
    // With {"WIN"} as C:'s current directory, "C:X.INI" becomes {"WIN", "X.INI"}, while "C:\X.INI"
    // starts from the root and becomes {"X.INI"}.
    if (rest.empty() || !IsSeparator(rest.front())) {
        parsed.components = State().currentDirs[static_cast<std::size_t>(parsed.drive - 'A')];
    }
    std::size_t start = 0;
    // The "<=" gives an empty remainder or a trailing separator one last pass with an empty part,
    // which is dropped like the one between doubled separators. After the final part, start is
    // rest.size() + 1 and the loop ends.
    while (start <= rest.size()) {
        std::size_t end = start;
        while (end < rest.size() && !IsSeparator(rest[end])) {
            ++end;
        }
        const std::string_view part = rest.substr(start, end - start);
        if (part == "..") {
            // As DOS does, ".." in a root stays in the root.
            if (!parsed.components.empty()) {
                parsed.components.pop_back();
            }
        } else if (!part.empty() && part != ".") {
            parsed.components.emplace_back(part);
        }
        start = end + 1;
    }
    // Not set for a root: JoinDosPath already ends a root in a backslash, and FullDosPath would
    // otherwise double it.
    parsed.trailingSeparator =
        !rest.empty() && IsSeparator(rest.back()) && !parsed.components.empty();
    return parsed;
}

std::string JoinDosPath(char drive, const std::vector<std::string>& components) {
    std::string out{drive, ':', '\\'};
    for (std::size_t i = 0; i < components.size(); ++i) {
        if (i > 0) {
            out += '\\';
        }
        out += components[i];
    }
    return out;
}

std::optional<fs::path> DriveEntry(char letter) {
    if (!IsAsciiLetter(letter)) {
        return std::nullopt;
    }
    // PrefixPath() may create the first-run layout on its first call, so it has to run before the
    // links are tested.
    const fs::path devices = PrefixPath() / "dosdevices";
    // Wine names its links in lower case; a link made by hand in upper case serves as well.
    for (const char c : {AsciiLower(letter), AsciiUpper(letter)}) {
        fs::path entry = devices / std::string{c, ':'};
        if (EntryExists(entry)) {
            return entry;
        }
    }
    // A prefix that was not made, for a process that only reads: the drives it would get.
    if (!State().createPrefix && !EntryExists(devices)) {
        const char upper = AsciiUpper(letter);
        if (upper == 'Z') {
            return fs::path("/");
        }
        if (upper == 'C' && EntryExists(PrefixPath() / "drive_c")) {
            return PrefixPath() / "drive_c";
        }
    }
    return std::nullopt;
}

// Names come in directory order, unsorted. An empty list means an empty directory; nullopt means
// it could not be opened.
std::optional<std::vector<std::string>> ReadEntryNames(const fs::path& dir) {
    std::unique_ptr<DIR, int (*)(DIR*)> handle(::opendir(dir.c_str()), ::closedir);
    if (!handle) {
        return std::nullopt;
    }
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(handle.get())) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..") {
            names.emplace_back(name);
        }
    }
    return names;
}

namespace {

// One integer per stamp, so that stamps can be compared and a margin added: 2 s and 5 ns give
// 2000000005.
long long Nanoseconds(const timespec& t) {
    return static_cast<long long>(t.tv_sec) * 1'000'000'000LL + t.tv_nsec;
}

// The last name looked up by listing its directory, so that the lookups of one path by the
// layers above each other (a command's target, then the write it makes) list a large
// directory once. The directory's device, inode and time stamps tell whether its names may
// have changed since; a stamp too close to the listing to tell a later change apart is not
// trusted (coarser than the clock the kernel stamps files with).
struct ListedLookup {
    std::string dir;
    std::string name;
    dev_t dev = 0;
    ino_t ino = 0;
    long long mtime = 0;
    long long ctime = 0;
    // Empty when the listing held no match, so that a miss is remembered as well.
    std::optional<std::string> found;
};
std::mutex g_lookupMutex;
ListedLookup g_lastLookup;

}  // namespace

// Tries the exact spelling, then the capitals, and lists the directory only when both fail.
// nullopt means either no match or a directory that cannot be listed.
std::optional<std::string> FindEntry(const fs::path& dir, std::string_view name) {
    if (EntryExists(dir / name)) {
        return std::string(name);
    }
    // The name in capitals comes first in byte order among all its spellings in other ASCII
    // case: where it exists, it is what a listing would choose, without the listing.
    std::string upper = AsciiUpperCopy(name);
    if (upper != name && EntryExists(dir / upper)) {
        return upper;
    }
    // The stamps are read before the listing. If the directory changes in between, the older
    // stamps are stored with the result and the next comparison fails, which forces a new listing.
    struct stat st {};
    const bool stamped = ::stat(dir.c_str(), &st) == 0;
    if (stamped) {
        std::lock_guard<std::mutex> guard(g_lookupMutex);
        const ListedLookup& last = g_lastLookup;
        // The name must match in its exact case. A hit is reached only after both direct checks
        // above have failed again.
        if (last.dev == st.st_dev && last.ino == st.st_ino &&
            last.mtime == Nanoseconds(st.st_mtim) && last.ctime == Nanoseconds(st.st_ctim) &&
            last.dir == dir.native() && last.name == name) {
            return last.found;
        }
    }
    // Read before the listing starts; taken afterwards, a slow listing would make a fresh stamp
    // look old enough to keep.
    timespec listedAt{};
    ::clock_gettime(CLOCK_REALTIME, &listedAt);
    const auto names = ReadEntryNames(dir);
    if (!names) {
        return std::nullopt;
    }
    std::optional<std::string> best;
    // Directory order does not matter, since the smallest spelling wins: for "win.ini", "Win.ini"
    // beats "win.INI" because "W" sorts before "w".
    for (const std::string& candidate : *names) {
        if (AsciiEqualIgnoreCase(candidate, name) && (!best || candidate < *best)) {
            best = candidate;
        }
    }
    // 50 ms in nanoseconds. A directory stamped at 10.000 s and listed at 10.030 s is not
    // remembered; listed at 10.060 s it is. A stamp ahead of the clock is never kept.
    constexpr long long kStampTick = 50'000'000;
    if (stamped && std::max(Nanoseconds(st.st_mtim), Nanoseconds(st.st_ctim)) + kStampTick <
                       Nanoseconds(listedAt)) {
        std::lock_guard<std::mutex> guard(g_lookupMutex);
        g_lastLookup = ListedLookup{dir.native(), std::string(name),       st.st_dev,
                                    st.st_ino,    Nanoseconds(st.st_mtim), Nanoseconds(st.st_ctim),
                                    best};
    }
    return best;
}

// Walks down from root, using each spelling found as the directory for the next lookup. With WIN
// on disk and allowMissingLast set, {"win", "new.ini"} gives {"WIN", "new.ini"} whether or not
// new.ini exists.
std::optional<std::vector<std::string>> ResolveComponents(
    const fs::path& root, const std::vector<std::string>& components, bool allowMissingLast) {
    std::vector<std::string> resolved;
    resolved.reserve(components.size());
    fs::path dir = root;
    for (std::size_t i = 0; i < components.size(); ++i) {
        std::optional<std::string> found = FindEntry(dir, components[i]);
        if (!found) {
            // FindEntry also gives nullopt for a directory it cannot list, so a last component
            // there keeps the asked spelling too.
            if (!(allowMissingLast && i + 1 == components.size())) {
                return std::nullopt;
            }
            found = components[i];
        }
        // Must come before the move below, which leaves the string's content unspecified.
        dir /= *found;
        resolved.push_back(std::move(*found));
    }
    return resolved;
}

}  // namespace detail

std::vector<char> DriveLetters() {
    std::vector<char> letters;
    // HostToDosPath relies on this ascending order to settle ties between drives.
    for (char c = 'A'; c <= 'Z'; ++c) {
        if (detail::DriveEntry(c)) {
            letters.push_back(c);
        }
    }
    return letters;
}

std::optional<fs::path> DriveRootHostPath(char letter) {
    const auto entry = detail::DriveEntry(letter);
    if (!entry) {
        return std::nullopt;
    }
    std::error_code ec;
    // Resolves the drive link itself, so the root can be compared element by element with the
    // canonical path in HostToDosPath. It fails on a dangling link.
    fs::path root = fs::canonical(*entry, ec);
    if (ec || !fs::is_directory(root, ec)) {
        return std::nullopt;
    }
    return root;
}

bool IsDriveQualified(std::string_view path) {
    return path.size() >= 2 && path[1] == ':' && detail::IsAsciiLetter(path[0]);
}

bool IsFullDosPath(std::string_view path) {
    return IsDriveQualified(path) && path.size() >= 3 && detail::IsSeparator(path[2]);
}

// With C:'s current directory at {"WIN"}, "c:sub/../x.ini" gives "C:\WIN\x.ini". Whether "sub"
// exists is not looked at.
std::optional<std::string> FullDosPath(std::string_view dosPath) {
    const auto parsed = detail::ParseDosPath(dosPath);
    if (!parsed) {
        return std::nullopt;
    }
    std::string full = detail::JoinDosPath(parsed->drive, parsed->components);
    if (parsed->trailingSeparator) {
        full += '\\';
    }
    return full;
}

// ".." is already folded when the disk is consulted, so going up from a linked directory returns
// to the directory holding the link, not to the target's parent.
std::optional<fs::path> DosToHostPath(std::string_view dosPath) {
    const auto parsed = detail::ParseDosPath(dosPath);
    if (!parsed) {
        return std::nullopt;
    }
    const auto root = DriveRootHostPath(parsed->drive);
    if (!root) {
        return std::nullopt;
    }
    const auto resolved = detail::ResolveComponents(*root, parsed->components, true);
    if (!resolved) {
        return std::nullopt;
    }
    fs::path host = *root;
    for (const std::string& name : *resolved) {
        host /= name;
    }
    if (parsed->trailingSeparator) {
        // Appending an empty path adds just the "/", leaving filename() empty; GetFileAttributes
        // and DosToHostPathTraced handle that form.
        host /= "";
    }
    return host;
}

std::optional<std::string> HostToDosPath(const fs::path& hostPath) {
    if (hostPath.empty()) {
        return std::nullopt;
    }
    std::error_code ec;
    const fs::path full = fs::absolute(hostPath, ec);
    if (ec) {
        return std::nullopt;
    }
    // A link at the end keeps its own name: whoever follows it decides whether it may, as the
    // profile functions refuse a link another user planted in a shared directory.
    std::error_code linkEc;
    // "." and ".." are no names to keep and must be resolved. The status error goes to linkEc
    // because a path that does not exist yet is no failure here.
    const bool endsInLink = full.has_filename() && full.filename() != "." &&
                            full.filename() != ".." &&
                            fs::is_symlink(fs::symlink_status(full, linkEc));
    const fs::path absolute = endsInLink
                                  ? fs::weakly_canonical(full.parent_path(), ec) / full.filename()
                                  : fs::weakly_canonical(full, ec);
    if (ec) {
        return std::nullopt;
    }
    std::optional<char> bestDrive;
    std::vector<std::string> bestRest;
    std::size_t bestDepth = 0;
    for (const char letter : DriveLetters()) {
        const auto root = DriveRootHostPath(letter);
        if (!root) {
            continue;
        }
        // Compares whole elements, so a root "/home/a" does not hold "/home/ab". The drive matches
        // only if its root is used up completely.
        const auto [rootEnd, pathIt] =
            std::mismatch(root->begin(), root->end(), absolute.begin(), absolute.end(),
                          [](const fs::path& a, const fs::path& b) { return a == b; });
        if (rootEnd != root->end()) {
            continue;
        }
        const auto depth = static_cast<std::size_t>(std::distance(root->begin(), root->end()));
        // Depth counts elements, "/" included. For "/p/drive_c/X.INI", a C: at "/p/drive_c" (3)
        // beats a Z: at "/" (1), giving "C:\X.INI". On equal depth the earlier letter stays.
        if (bestDrive && depth <= bestDepth) {
            continue;
        }
        std::vector<std::string> rest;
        for (auto it = pathIt; it != absolute.end(); ++it) {
            // A trailing "/" shows up as an empty element; dropping it means the result carries no
            // trailing backslash.
            if (!it->empty()) {
                rest.push_back(it->string());
            }
        }
        bestDrive = letter;
        bestDepth = depth;
        bestRest = std::move(rest);
    }
    if (!bestDrive) {
        return std::nullopt;
    }
    // Only the part below the chosen root is checked, since a backslash inside the root's own host
    // path never appears in the result.
    for (const std::string& name : bestRest) {
        if (name.find('\\') != std::string::npos) {
            return std::nullopt;
        }
    }
    return detail::JoinDosPath(*bestDrive, bestRest);
}

// Joining dir, name and ext gives back the input. "C:X.INI" splits into "C:", "X" and ".INI";
// "C:\A.B\C" into "C:\A.B\", "C" and an empty extension, as only dots after the last separator
// count.
DosPathParts SplitDosPath(std::string_view dosPath) {
    DosPathParts parts;
    std::size_t dirEnd = dosPath.find_last_of("\\/");
    if (dirEnd == std::string_view::npos) {
        dirEnd = dosPath.find_last_of(':');
    }
    const std::size_t nameStart = dirEnd == std::string_view::npos ? 0 : dirEnd + 1;
    parts.dir = std::string(dosPath.substr(0, nameStart));
    const std::string_view file = dosPath.substr(nameStart);
    // The last dot: with long names a name may hold several, and only the last one starts
    // the extension a backup replaces.
    const std::size_t dot = file.find_last_of('.');
    parts.name = std::string(file.substr(0, dot));
    if (dot != std::string_view::npos) {
        parts.ext = std::string(file.substr(dot));
    }
    return parts;
}

bool IsDosComponentName(std::string_view name) {
    if (name.empty()) {
        return false;
    }
    return std::none_of(name.begin(), name.end(), [](char c) {
        // Where char is signed, bytes from 0x80 up would be negative and pass for control
        // characters without this cast.
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 || u == 0x7F || c == '\\' || c == '/' || c == ':' || c == '*' || c == '?';
    });
}

}  // namespace platform::dos
