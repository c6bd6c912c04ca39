#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// What the DOS layer remembers between calls. Internal to src/platform.
namespace platform::dos::detail {

struct DosState {
    std::optional<std::filesystem::path> prefix;
    char currentDrive = 'C';
    // Per drive 'A'..'Z': the components of its current directory in their host spelling,
    // so that it stays the directory that was entered.
    std::array<std::vector<std::string>, 26> currentDirs;
    int fileMode = 2;
    bool createPrefix = true;  // SetPrefixCreation
};

DosState& State();

}  // namespace platform::dos::detail
