/*
 * Resolves a DOS path and records each directory and name the result hangs on. DosToHostPath
 * supplies the result; TraceCanonical then walks first the drive link and then the file's parent
 * directory, adding a step per lookup to the same trail. The file's own name is added last.
 */
#include "platform/dos/lookup_trail.h"

#include <sys/stat.h>
#include <unistd.h>

#include <deque>
#include <system_error>

#include "platform/dos/dos_lookup.h"
#include "platform/dos/dos_path.h"

namespace fs = std::filesystem;

namespace platform::dos {
namespace {

// Keeps "." and ".." for the caller and drops the root and empty parts: "/a/../b/" gives "a",
// "..", "b".
std::deque<std::string> Components(const fs::path& path) {
    std::deque<std::string> out;
    for (const fs::path& part : path.relative_path()) {
        if (!part.empty()) {
            out.push_back(part.native());
        }
    }
    return out;
}

// Resolves `path` as the kernel does, noting each lookup; the canonical path, or nullopt when
// a component is missing or links loop.
std::optional<fs::path> TraceCanonical(const fs::path& path, std::vector<LookupStep>& trail) {
    std::error_code ec;
    const fs::path absolute = path.is_absolute() ? path : fs::absolute(path, ec);
    if (ec) {
        return std::nullopt;
    }
    std::deque<std::string> rest = Components(absolute);
    // Stays free of links throughout the walk, which is why ".." can simply take the parent path;
    // the parent of "/" is "/".
    fs::path dir = "/";
    int links = 0;
    while (!rest.empty()) {
        const std::string name = std::move(rest.front());
        rest.pop_front();
        if (name == ".") {
            continue;
        }
        if (name == "..") {
            dir = dir.parent_path();
            continue;
        }
        // Noted before the test, so that a missing name is on the trail too.
        trail.push_back(LookupStep{dir, name});
        const fs::path next = dir / name;
        struct stat st {};
        if (::lstat(next.c_str(), &st) != 0) {
            return std::nullopt;
        }
        if (!S_ISLNK(st.st_mode)) {
            dir = next;
            continue;
        }
        // Ends link loops: the 41st link followed gives up.
        if (++links > 40) {
            return std::nullopt;
        }
        const fs::path target = fs::read_symlink(next, ec);
        if (ec) {
            return std::nullopt;
        }
        std::deque<std::string> more = Components(target);
        // The target's parts go ahead of what is left. For /p/dosdevices/c: leading to
        // "../drive_c", dir is still /p/dosdevices, so ".." and "drive_c" end at /p/drive_c. An
        // absolute target restarts at "/".
        rest.insert(rest.begin(), more.begin(), more.end());
        if (target.is_absolute()) {
            dir = "/";
        }
    }
    return dir;
}

}  // namespace

// The trail is emptied first; after a nullopt it may still hold the steps noted up to the failure.
std::optional<fs::path> DosToHostPathTraced(std::string_view dosPath,
                                            std::vector<LookupStep>& trail) {
    trail.clear();
    const auto parsed = detail::ParseDosPath(dosPath);
    auto host = DosToHostPath(dosPath);
    if (!parsed || !host) {
        return std::nullopt;
    }
    const auto entry = detail::DriveEntry(parsed->drive);
    if (!entry || !TraceCanonical(*entry, trail)) {
        return std::nullopt;
    }
    // Handled apart because the file may not exist yet, and a link there is not followed. With a
    // trailing "/" the name is empty and parent_path() is the directory itself, so the walk
    // already covers it.
    const fs::path file = host->filename();
    const auto dir = TraceCanonical(host->parent_path(), trail);
    if (!dir) {
        return std::nullopt;
    }
    if (!file.empty()) {
        trail.push_back(LookupStep{*dir, file.native()});
    }
    return host;
}

}  // namespace platform::dos
