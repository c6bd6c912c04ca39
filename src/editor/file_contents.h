#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "editor/editor_state.h"
#include "profile/name_list.h"

// Where the editor reads an open file: every read of its sections, key names and encoding goes
// through these, through the WIN.INI functions for WIN.INI and the private ones otherwise.
namespace editor {

// The file's encoding, as the file is now.
FileContents ReadFileContents(std::string_view fullPath);

// The section headers, in file order.
std::vector<std::string> ReadSectionHeaders(std::string_view fullPath);
// The same as views into the engine's copy of the file, which the list keeps alive.
profile::NameList ReadSectionList(std::string_view fullPath);

// The key names of `section` (without brackets) in file order.
std::vector<std::string> ReadKeyNames(std::string_view fullPath, std::string_view section);

}  // namespace editor
