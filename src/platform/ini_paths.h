#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <unordered_map>

// Where the profile functions find a file: a bare name lies in the Windows directory, anything
// else is a DOS path. Reads remember the host path of an absolute DOS path for the prefix in
// use, so that a repeated read does not look up every component again.
namespace platform {

std::string ProfileDosPath(const char* file);
std::string WinIniDosPath();

class ProfileHostPaths {
  public:
    // The host path; `remembered` tells whether it came from memory (and may be stale).
    std::optional<std::filesystem::path> Lookup(const std::string& dosPath, bool& remembered);
    void Drop(const std::string& dosPath);
    void Clear();

  private:
    std::filesystem::path prefix_;
    std::unordered_map<std::string, std::filesystem::path> known_;
};

}  // namespace platform
