#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "platform/ini/ini_document.h"

// The files of the profile functions for callers that need to know why a read or a write could
// not be done (the command-line tool): the same parsed document, the same edits and checks, and
// the same locked atomic write as the profile functions, with the reason of a failure instead
// of a bare false.
namespace platform::ini {

enum class ProfileStatus {
    kOk,
    kMissingFile,       // reads only: the file does not exist
    kMissingDirectory,  // the directory that holds (or would hold) the file does not exist
    kUnreadable,        // there, but not a regular file or not readable
    kTooLarge,          // larger than the engine reads
    kResultTooLarge,    // the edits would make the file larger than the engine reads
    kLinkRefused,       // a link another user owns in a sticky world-writable directory
    kReadOnly,          // the file has no write permission, or this user may not write it
    kRefused,           // a name or value would not read back as written
    kLockTimeout,       // another writer held the file too long
    kWriteFailed,       // the new contents could not be written (full disk, I/O error, ...)
};

struct LoadedProfile {
    ProfileStatus status = ProfileStatus::kOk;
    std::shared_ptr<const IniDocument> doc;  // set when status is kOk
    int error = 0;                           // errno behind a status other than kOk, where known
};

// The file as it stands on disk now, as the profile functions see it.
LoadedProfile LoadProfileFile(const std::filesystem::path& host);

// One change, with the meaning of the profile functions' write: set a key's value (the section
// is made when missing), delete a key, delete a section with its keys. It names text it does not
// own, which must stay as it is while a call takes the edit: a batch of many edits then costs no
// copy of their text.
struct ProfileEdit {
    enum class Kind { kSet, kDeleteKey, kDeleteSection };
    Kind kind = Kind::kSet;
    std::string_view section;
    std::string_view key;    // not used by kDeleteSection
    std::string_view value;  // used by kSet only
};

struct BatchResult {
    ProfileStatus status = ProfileStatus::kOk;
    bool changed = false;     // the file's contents changed (kOk only)
    std::size_t refused = 0;  // with kRefused: the index of the first edit refused
    int error = 0;            // errno behind a status other than kOk, where known
};

// Makes every edit, in order, on the file's current contents and writes the result once,
// through the profile functions' own locked read-modify-write (ChangeProfileFile): either all
// edits reach the file or none does. The result is the bytes the same edits would leave when
// made one by one with the profile functions, each on the file the one before it wrote; an edit
// whose text the file's encoding cannot spell refuses the whole batch (kRefused). `file` is named
// as the profile functions take it (a DOS path, a bare name for the Windows directory). Every edit
// is checked before the file is touched. An edit that changes nothing is no failure; when the edits
// together change nothing the file is not written at all (so an unchanged read-only file is kOk). A
// file that does not exist is made by a set; deletes in a missing file change nothing. On any
// status but kOk the file is as it was, and LastWriteFailure() (write_failure.h) tells the failed
// step as it does after a profile write.
BatchResult ApplyProfileEdits(std::string_view file, std::span<const ProfileEdit> edits);

}  // namespace platform::ini
