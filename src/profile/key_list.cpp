#include "profile/key_list.h"

#include <string>

#include "platform/ini/profile_lists.h"

namespace profile {
namespace {

// A file the engine holds no copy of (missing, unreadable, over its size limit) is one the
// profile functions give no names of either.
std::vector<std::string> All(const char* file, std::string_view section) {
    auto held = platform::ini::ProfileKeyNames(std::string(section).c_str(), file);
    return held ? std::move(*held) : std::vector<std::string>{};
}

}  // namespace

std::vector<std::string> AllKeyNames(std::string_view section) {
    return All("WIN.INI", section);
}
std::vector<std::string> AllKeyNames(std::string_view fullPath, std::string_view section) {
    return All(std::string(fullPath).c_str(), section);
}

}  // namespace profile
