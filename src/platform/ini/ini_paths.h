#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// Where the profile functions find a file: a bare name lies in the Windows directory, anything
// else is a DOS path. Reads remember the host path of a bare name or an absolute DOS path for
// the prefix in use while the watch vouches for every lookup on its way, so that a repeated
// read neither builds nor looks up the path again, yet always addresses the file a write
// would.
namespace platform::ini {

std::string ProfileDosPath(std::string_view file);
std::string WinIniDosPath();

class ProfileHostPaths {
  public:
    // The host path of `file` (as the profile functions take it) as it stands now; null when a
    // directory on the way is missing. On the thread the watch serves (DirectoryWatch), the
    // path of a bare name or an absolute DOS path is remembered, with a watch on every
    // directory its lookup went through, and given again without a system call until an event
    // concerns one of the names looked up (Notice); everywhere else it is looked up on every
    // call. `remembered` tells whether the path came from memory; when it did not, the path
    // may lead to another file than before even where it reads the same. The pointer is valid
    // until the next call.
    const std::filesystem::path* Lookup(std::string_view file, bool& remembered);
    // An event of the watch: forgets every path whose lookup went through that entry name of
    // that directory (any entry for an empty name; everything for wd -1).
    void Notice(int wd, std::string_view name);
    void Clear();

  private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const {
            return std::hash<std::string_view>{}(s);
        }
    };
    struct Step {
        int wd;
        std::string name;
    };
    struct Known {
        std::filesystem::path host;
        std::vector<Step> trail;
    };
    std::string prefix_;
    std::unordered_map<std::string, Known, Hash, std::equal_to<>> known_;
    std::filesystem::path scratch_;
};

}  // namespace platform::ini
