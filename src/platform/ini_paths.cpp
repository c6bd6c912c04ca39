/*
 * Turns the file name of a profile call into a DOS path and that into a host path, remembering
 * results. Lookup keeps only successful translations of absolute paths, all made under one prefix;
 * a changed prefix empties the map.
 */
#include "platform/ini_paths.h"

#include <string_view>

#include "platform/dos_path.h"
#include "platform/prefix.h"
#include "platform/system_info.h"

namespace platform {
namespace {

bool IsAbsoluteDos(std::string_view path) {
    // "C:\A.INI" and "c:/a.ini" pass; "C:A.INI" and "\A.INI" do not.
    return path.size() >= 3 && path[1] == ':' && (path[2] == '\\' || path[2] == '/') &&
           ((path[0] >= 'A' && path[0] <= 'Z') || (path[0] >= 'a' && path[0] <= 'z'));
}

}  // namespace

std::string ProfileDosPath(const char* file) {
    const std::string_view name(file);
    // "APP.INI" goes to the Windows directory, while ".\APP.INI" has a separator and stays as
    // given.
    if (name.find_first_of(":\\/") == std::string_view::npos) {
        return GetWindowsDirectory() + "\\" + std::string(name);
    }
    return std::string(name);
}

std::string WinIniDosPath() {
    return GetWindowsDirectory() + "\\WIN.INI";
}

std::optional<std::filesystem::path> ProfileHostPaths::Lookup(const std::string& dosPath,
                                                              bool& remembered) {
    remembered = false;
    if (!IsAbsoluteDos(dosPath)) {
        return DosToHostPath(dosPath);  // depends on the current drive and directory
    }
    const std::filesystem::path prefix = PrefixPath();
    if (prefix != prefix_) {
        Clear();
        prefix_ = prefix;
    }
    if (const auto it = known_.find(dosPath); it != known_.end()) {
        remembered = true;
        return it->second;
    }
    auto host = DosToHostPath(dosPath);
    if (host) {
        // Bounds the map: a 65th path empties it first. Failed translations are not stored, so
        // they are tried again next time.
        if (known_.size() >= 64) {
            known_.clear();
        }
        known_.emplace(dosPath, *host);
    }
    return host;
}

void ProfileHostPaths::Drop(const std::string& dosPath) {
    known_.erase(dosPath);
}

void ProfileHostPaths::Clear() {
    known_.clear();
}

}  // namespace platform
