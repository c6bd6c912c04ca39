#pragma once

#include <string>
#include <string_view>

// The path pieces the browsing operations build from the DOS layer's current directory.
namespace editor {

// The directory part of a full path (up to its last backslash), in the form ChangeDir takes:
// without the trailing backslash, except for a root ("C:\").
std::string DirectoryForChange(std::string_view fullPath);

// `dir` followed by `name`, with a backslash between them unless `dir` already ends with one
// (a root directory).
std::string JoinDosPath(std::string_view dir, std::string_view name);

// The pattern of the directory part of `fullPath`: "C:\WINDOWS\*.INI", "C:\*.INI".
std::string DirectoryPattern(std::string_view fullPath);

// The name and extension of a full path.
std::string FileNameOf(std::string_view fullPath);

}  // namespace editor
