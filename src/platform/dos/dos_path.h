#pragma once

#include <climits>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// DOS paths over the host file system.
//
// A DOS path is an optional drive letter and colon, then components separated by "\" (a "/"
// separates as well, as DOS allowed). Without a drive it is on the current drive; without a
// leading separator it is relative to that drive's current directory. "." is dropped and ".."
// goes up one component, never above the root. A drive is the link dosdevices/<x>: of the
// prefix. Each component is matched exactly, otherwise without regard to ASCII case among the
// directory's entries; where several differ only by case, the exact match wins, else the first
// in byte order. Names are bytes: nothing is converted between encodings.
namespace platform::dos {

// The longest path a field of the program holds: what the host can name, PATH_MAX less its
// terminating zero. Builders refuse longer results instead of cutting them into a different
// path.
inline constexpr std::size_t kMaxPathLength = PATH_MAX - 1;

// Whether `path` names its drive: an ASCII letter and a colon at its start ("C:", "c:X.INI",
// "C:\\"). "1:X", ":X", "\\X" and a host path ("/home") do not.
bool IsDriveQualified(std::string_view path);
// Whether `path` is a full DOS path, naming the same place whatever the current drive and
// directories: drive-qualified, with a separator after the colon ("C:\\", "C:\\WIN.INI", and
// "C:/WIN.INI", since "/" separates as well). "C:" and "C:WIN.INI" are relative to C:'s current
// directory.
bool IsFullDosPath(std::string_view path);

// Upper-case drive letters 'A' to 'Z' that have an entry in dosdevices, in order. A drive whose
// link is dangling is still a drive (not ready).
std::vector<char> DriveLetters();

// The canonical host directory of a drive's root; nullopt when the drive does not exist or
// its link does not lead to an existing directory. Lower-case letters name the same drive.
std::optional<std::filesystem::path> DriveRootHostPath(char letter);

// The full DOS path that `dosPath` names: "C:\" for a root, otherwise "C:\DIR\NAME" with the
// asked spelling of every component, no trailing backslash (kept when `dosPath` has one, so
// that "X.INI\" is never taken for a file). nullopt for the empty string or a drive that does
// not exist. No file system lookup apart from the drive.
std::optional<std::string> FullDosPath(std::string_view dosPath);

// The host path of a DOS path. Components are looked up as above; a missing last component
// keeps the asked spelling, so that a file can be created under it; a missing directory on the
// way gives nullopt. A trailing backslash is kept as a trailing "/".
std::optional<std::filesystem::path> DosToHostPath(std::string_view dosPath);

// The DOS path of a host path (made absolute and canonical where it exists, but a symbolic link
// at its end keeps its own name, for the caller to follow or refuse): the drive whose
// root is the longest prefix of it (the first letter on a tie), then the remaining components
// in their host spelling. nullopt when no drive holds it or a component cannot be written in a
// DOS path (it contains a backslash).
std::optional<std::string> HostToDosPath(const std::filesystem::path& hostPath);

// A path split into its directory part (up to and including the last "\" or, without one, the
// last ":"), its name and its extension (from the last "." of the name, the dot included).
// Nothing is cut: long names stay whole, so that a name built from the parts is never the name
// of some other file.
struct DosPathParts {
    std::string dir;
    std::string name;
    std::string ext;
};
DosPathParts SplitDosPath(std::string_view dosPath);

// True when a host directory entry can be written as one DOS path component and reached
// again by its upper-case spelling: not empty, no "\" "/" ":" "*" "?" and no control
// characters.
bool IsDosComponentName(std::string_view name);

}  // namespace platform::dos
