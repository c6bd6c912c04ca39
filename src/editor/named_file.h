#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace editor {

// The full DOS path, upper case, of a file named from outside the window (the command line,
// or another start of the program): a DOS path when it begins with a drive letter and a colon,
// otherwise a host path, which must be absolute. A host path goes to the drive whose root is
// the longest part of it (Z:, the whole file system, when no other drive holds it). nullopt
// when no drive holds the file or the path would be longer than the program holds; whether
// the file exists is not tested.
std::optional<std::string> NamedFileDosPath(std::string_view file);

}  // namespace editor
