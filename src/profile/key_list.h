#pragma once

#include <string>
#include <string_view>
#include <vector>

// The key names of one section, as the key list shows them. The one-argument form (section
// only) addresses WIN.INI; the other the file given by its full DOS path.
namespace profile {

// The names of the section's key lines in file order, as the profile functions' key-name list
// gives them (GetPrivateProfileString with no key), whole whatever their length; empty for a
// missing file, section or a section without keys. From the engine's copy of the file, so that
// listing keys after the sections reads the file no further.
std::vector<std::string> AllKeyNames(std::string_view section);
std::vector<std::string> AllKeyNames(std::string_view fullPath, std::string_view section);

}  // namespace profile
