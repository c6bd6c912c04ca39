#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The pieces of the DOS path mapping that the file layer shares. Internal to src/platform.
namespace platform::dos::detail {

// A DOS path taken apart: its drive ('A'..'Z') and its components from the root, with "."
// and ".." already applied and the current directory put in front of a relative path.
struct ParsedDosPath {
    char drive = 'C';
    std::vector<std::string> components;
    bool trailingSeparator = false;  // "X.INI\": names a directory, never a file
};

// nullopt for the empty string, a NUL byte, a bad drive letter or a drive that does not exist.
std::optional<ParsedDosPath> ParseDosPath(std::string_view dosPath);

// "C:\" or "C:\A\B".
std::string JoinDosPath(char drive, const std::vector<std::string>& components);

// The dosdevices entry of a drive ("c:" preferred to "C:"); nullopt when there is none.
std::optional<std::filesystem::path> DriveEntry(char letter);

// The names in a host directory, unsorted; nullopt when it cannot be read.
std::optional<std::vector<std::string>> ReadEntryNames(const std::filesystem::path& dir);

// The entry of `dir` that `name` reaches: the exact name when it exists, else among the
// entries equal to it without regard to ASCII case the first in byte order.
std::optional<std::string> FindEntry(const std::filesystem::path& dir, std::string_view name);

// The host spelling of every component below `root`; a missing last component keeps its
// asked spelling when `allowMissingLast`. nullopt when a component cannot be found.
std::optional<std::vector<std::string>> ResolveComponents(
    const std::filesystem::path& root, const std::vector<std::string>& components,
    bool allowMissingLast);

}  // namespace platform::dos::detail
