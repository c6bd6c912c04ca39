#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ini/ini_document.h"

// The one road by which the profile functions change a file: a locked read-modify-write.
namespace platform::ini {

// A change to a file: given its contents as they stand now (an empty document when there is no
// file), sets `bytes` to the new text, in the document's own terms (its Bytes(): UTF-8 for a
// UTF-16 file), or leaves it empty when the file is to stay as it is. The text is written in
// the file's encoding; one that cannot be spelt in it is refused.
// Returning false refuses the write: nothing is written and ChangeProfileFile gives false.
using ProfileChange =
    std::function<bool(const IniDocument& current, std::optional<std::string>& bytes)>;

// `file` as the profile functions take it (a DOS path, a bare name for the Windows directory).
// Takes the lock of the directory that holds the file (links followed; DirectoryLock), reads
// the file again under it, applies `change`, writes the result atomically and releases the lock.
// Leftovers of killed writers in that directory go first. Only a file that does not exist is
// new (an empty document); false, with the file as it was, when a directory on the way is
// missing, the lock is not had in time, the path is a link FollowLinks refuses, the file cannot
// be looked up or read for any other reason (a loop of links) or exceeds IniDocument::kMaxSize
// (or the result would), `change` refuses, or the write fails. True when the change was written or
// there was nothing to change. Never throws.
bool ChangeProfileFile(std::string_view file, const ProfileChange& change);

}  // namespace platform::ini
