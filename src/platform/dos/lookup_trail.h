#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Where a DOS path leads, and what it depends on: every directory in which a name was looked
// up on the way (the drive link in dosdevices, each directory and symbolic link up to the file,
// from the host's root). A change of an entry of that name in that directory (made, removed,
// renamed, a link re-pointed, another spelling of the name appearing) is the only thing that
// can make the same DOS path lead elsewhere.
namespace platform::dos {

struct LookupStep {
    std::filesystem::path dir;  // canonical
    std::string name;           // the name looked up in it; its spelling may differ in case
};

// The result of DosToHostPath, and in `trail` the lookups it depends on.
std::optional<std::filesystem::path> DosToHostPathTraced(std::string_view dosPath,
                                                         std::vector<LookupStep>& trail);

}  // namespace platform::dos
