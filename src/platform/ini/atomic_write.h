#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace platform::ini {

// Replaces the contents of `target` with `bytes` so that the file is at every moment either
// the old or the new contents: they go to a temporary file in the same directory, reach the
// disk and are renamed over the file. A symbolic link is followed (the file it leads to is
// replaced, the link stays); the file keeps its permissions and, where allowed, its owner. A
// file without any write permission, or one the user may not write, is refused. On failure
// the result is false, the file is as it was, no temporary file remains and LastWriteFailure
// (write_failure.h) tells the step that failed.
bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes);

// A name for a temporary file of a write: a fixed prefix, random digits and a suffix, far below
// NAME_MAX whatever the target's name, so that a file with the longest name can be written too.
std::string TemporaryName();
// Whether a directory entry has the form TemporaryName gives.
bool IsTemporaryName(std::string_view name);
// Removes every file of that form in `dir`: what writers killed before their rename left; and
// the temporary files of earlier versions of this engine whose process is gone. Only
// for a caller that holds the directory's lock (DirectoryLock), under which no live writer of
// this engine has a temporary file there.
void RemoveLeftoverTemporaries(const std::filesystem::path& dir);

// The file a chain of symbolic links leads to (the path itself when it is none); it need not
// exist.
std::filesystem::path FollowLinks(const std::filesystem::path& path);

}  // namespace platform::ini
