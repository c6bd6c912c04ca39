#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

// Where the profile functions find a file: a bare name lies in the Windows directory, anything
// else is a DOS path. Reads remember the host path of a bare name or an absolute DOS path for
// the prefix in use, so that a repeated read neither builds nor looks up the path again.
namespace platform::ini {

std::string ProfileDosPath(std::string_view file);
std::string WinIniDosPath();

class ProfileHostPaths {
  public:
    // The host path of `file` (as the profile functions take it); null when a directory on the
    // way is missing. `remembered` tells whether it came from memory (and may be stale). The
    // pointer is valid until the next call.
    const std::filesystem::path* Lookup(std::string_view file, bool& remembered);
    void Drop(std::string_view file);
    void Clear();

  private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    std::string prefix_;
    std::unordered_map<std::string, std::filesystem::path, Hash, std::equal_to<>> known_;
    std::filesystem::path scratch_;
};

}  // namespace platform::ini
