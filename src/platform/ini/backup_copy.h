#pragma once

#include <filesystem>

// The copy a program makes of a file before it changes it (a backup): written like every file
// of this engine, never through a link that stands at the copy's name.
namespace platform::ini {

// Copies the regular file `source` (links to it followed) to `target`, as
// ReplaceFileAtomically (atomic_write.h) puts it there: a link at `target` is replaced by the
// copy, never written through; the copy is never more open than the source and takes its owner
// and group where the process may. Taken under the lock of `target`'s directory
// (DirectoryLock), where the leftovers of copies and writes killed before they ended are
// removed first. True only when all of the source was copied; on failure `target` is as it
// was and LastWriteFailure (write_failure.h) tells the step that failed.
bool CopyFileSafely(const std::filesystem::path& source, const std::filesystem::path& target);

}  // namespace platform::ini
