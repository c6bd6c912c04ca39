#pragma once

#include <string_view>

// The tests of a new name against the file as it is on disk now (another program may have
// changed it since the lists were filled).
namespace editor {

// Whether the file now holds a section, or a key of the section, that the profile functions
// would take for `name` (blanks around a name and ASCII case do not count).
bool FileHasSection(std::string_view fullPath, std::string_view name);
bool FileHasKey(std::string_view fullPath, std::string_view section, std::string_view name);

}  // namespace editor
