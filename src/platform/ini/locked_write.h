#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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

// A new text in pieces, in the document's terms (its Bytes()), that follow each other in the
// file: views into the document the change is given, into strings the caller keeps alive for
// the call, or into `owned`.
struct TextPieces {
    std::vector<std::string_view> pieces;
    std::string owned;
};
// A change that gives its text in pieces; `changed` stays false when the file is to stay as it
// is. Returning false refuses the write.
using PiecewiseChange =
    std::function<bool(const IniDocument& current, TextPieces& text, bool& changed)>;
// ChangeProfileFile for a caller that reads the file no more (the command-line tool): the text
// is written from its pieces without being put together first, and the cache forgets the file
// rather than index what was written. The same lock, checks, failures and atomic write.
bool ChangeProfileFileInPieces(std::string_view file, const PiecewiseChange& change);

}  // namespace platform::ini
