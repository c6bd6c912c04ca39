#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <span>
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
// The directory is addressed by a descriptor and the files by their names in it, so any file
// whose path fits PATH_MAX can be written, however long the temporary file's path would be.
bool WriteFileAtomically(const std::filesystem::path& target, std::string_view bytes);
// The same for contents given as pieces that follow each other, written without being put
// together first.
bool WriteFileAtomically(const std::filesystem::path& target,
                         std::span<const std::string_view> pieces);

// Writes the new contents to the descriptor it is given; false, with errno, when that fails.
using ContentsWriter = std::function<bool(int fd)>;

// Puts a new file with the contents `fill` writes at `target`, with the same atomic rename as
// WriteFileAtomically, for a copy of the file `model` describes (a backup): a symbolic link at
// `target` is replaced, never followed, whoever planted it. The copy is never more open than
// the model: a new one gets the model's permission bits less the user's mask, one that
// replaces a file keeps only the bits both have; it takes the model's owner and group where the
// process may give them, and no group bits where its group stays another. A file there that is
// no regular file, or may not be written, is refused. The staging file is one
// RemoveLeftoverTemporaries removes, so a caller holds the directory's lock (DirectoryLock). On
// failure the result is false, `target` is as it was, and LastWriteFailure tells the step.
bool ReplaceFileAtomically(const std::filesystem::path& target, const ContentsWriter& fill,
                           const struct stat& model);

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
// exist. Links are followed as the kernel follows them with fs.protected_symlinks on, whatever
// the system's setting: a link in a sticky world-writable directory (/tmp) is followed only
// when this user or the directory's owner owns it, since another user may have planted it to
// turn a write of this user's onto a file of theirs. With `error`, 0 when the chain ended at a
// file or a missing name, EACCES at a link refused so (the path returned is that link), ELOOP
// past kMaxLinkHops links.
inline constexpr int kMaxLinkHops = 40;
std::filesystem::path FollowLinks(const std::filesystem::path& path, int* error = nullptr);
// EACCES when the chain of links at `path` holds a link FollowLinks refuses, else 0: what a
// read asks before it opens the path (the kernel follows the links there).
int RefusedLink(const std::filesystem::path& path);

}  // namespace platform::ini
