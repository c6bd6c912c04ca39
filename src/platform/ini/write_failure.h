#pragma once

#include <string_view>

// Why the calling thread's last profile write failed: the step that failed and the errno it
// gave. The profile functions keep their Windows results (true or false); a caller that wants
// the reason asks here right after a write returned false.
namespace platform::ini {

enum class WriteStep {
    kNone,         // the last write succeeded, or there was none on this thread yet
    kRefused,      // a name or value that would not read back as written (no errno)
    kPath,         // a directory on the way to the file is missing
    kLock,         // the directory's lock was not had in time (another writer held it)
    kLinkRefused,  // a link another user owns in a shared directory (FollowLinks), not followed
    kRead,         // the file is there but could not be read, so it cannot be changed
    kCheck,        // the file is no regular file, or it may not be written
    kCreate,       // creating the temporary file next to it
    kWrite,        // writing the new contents
    kPermissions,  // giving the new file the old one's permissions
    kSync,         // bringing the new contents to the disk
    kLink,         // naming the finished temporary file
    kClose,        // closing the new file
    kRename,       // putting the new file in the old one's place
};

struct WriteFailure {
    WriteStep step = WriteStep::kNone;
    int error = 0;  // the errno of the step; 0 where the step has none (kRefused)
};

// The failure of the calling thread's most recent call of a profile write function (the
// Write...ProfileString... functions of profile.h); {kNone, 0} when that call succeeded.
// Other threads' writes do not change it.
WriteFailure LastWriteFailure();

// A short name of the step for a log line: "rename", "create temporary file", ...
std::string_view WriteStepName(WriteStep step);

namespace detail {
// For the write path: a new write begins (forgets the last failure), and a step failed.
void ClearWriteFailure();
void RecordWriteFailure(WriteStep step, int error);
}  // namespace detail

}  // namespace platform::ini
