#include "platform/ini/locked_write.h"

#include <cerrno>
#include <memory>

#include "platform/dos/dos_path.h"
#include "platform/ini/atomic_write.h"
#include "platform/ini/directory_lock.h"
#include "platform/ini/engine_state.h"
#include "platform/ini/ini_encoding.h"
#include "platform/ini/profile_cache.h"
#include "platform/ini/write_failure.h"

namespace platform::ini {
namespace {

// The step a failed DirectoryLock::Acquire stands for, by its errno.
WriteStep LockStep(int error) {
    switch (error) {
        case EWOULDBLOCK:
            return WriteStep::kLock;
        case ENOENT:
        case ENOTDIR:
            return WriteStep::kPath;
        default:
            return WriteStep::kCheck;  // the directory may not be opened (mode 0333, ...)
    }
}

bool ChangeUnderLock(const std::filesystem::path& host, const ProfileChange& change) {
    int linkError = 0;
    const std::filesystem::path file = FollowLinks(host, &linkError);
    if (linkError != 0) {
        detail::RecordWriteFailure(linkError == EACCES ? WriteStep::kLinkRefused : WriteStep::kRead,
                                   linkError);
        return false;
    }
    std::filesystem::path dir = file.parent_path();
    if (dir.empty()) {
        dir = ".";
    }
    // Taken before the engine's mutex, so that a writer waiting for another process keeps no
    // reader of this process waiting.
    auto lock = DirectoryLock::Acquire(dir);
    if (!lock) {
        const int error = errno;
        detail::RecordWriteFailure(LockStep(error), error);
        return false;
    }
    if (FollowLinks(host) != file) {
        detail::RecordWriteFailure(WriteStep::kLock, EAGAIN);  // a link on the way turned
        return false;
    }
    std::lock_guard<std::mutex> guard(EngineMutex());
    lock->TidyAndMark();
    ProfileCache& cache = ProfileCache::Instance();
    std::shared_ptr<const IniDocument> doc = cache.Load(host, /*checkDisk=*/true);
    if (doc == nullptr) {
        // Only a missing file is a new one: any other failure (a loop of links, a file too
        // large or unreadable) would otherwise replace what it holds.
        const int readError = errno;
        if (readError != ENOENT) {
            detail::RecordWriteFailure(readError == ENOTDIR ? WriteStep::kPath : WriteStep::kRead,
                                       readError);
            return false;
        }
        doc = std::make_shared<const IniDocument>(std::string());
    }
    std::optional<std::string> bytes;
    if (!change(*doc, bytes)) {
        return false;
    }
    if (!bytes) {
        return true;  // already as asked
    }
    const std::size_t textSize = bytes->size();
    // The changed text in the file's own encoding; refused when it cannot be spelt in it.
    std::optional<std::string> fileBytes = doc->Encoding().kind == TextEncoding::kBytes
                                               ? std::move(bytes)
                                               : EncodeFile(doc->Encoding(), *bytes);
    if (!fileBytes) {
        detail::RecordWriteFailure(WriteStep::kRefused, 0);
        return false;
    }
    if (textSize > IniDocument::kMaxSize || fileBytes->size() > IniDocument::kMaxSize) {
        detail::RecordWriteFailure(WriteStep::kWrite, EFBIG);  // could not be read back
        return false;
    }
    if (!WriteFileAtomically(file, *fileBytes)) {
        return false;
    }
    lock.reset();  // the file is on disk: another writer may go on while this one indexes it
    cache.Store(host, std::move(*fileBytes));
    return true;
}

}  // namespace

bool ChangeProfileFile(std::string_view file, const ProfileChange& change) {
    try {
        const auto host = dos::DosToHostPath(ProfileDosPath(file));
        if (!host) {
            detail::RecordWriteFailure(WriteStep::kPath, ENOENT);
            return false;  // a directory on the way is missing
        }
        return ChangeUnderLock(*host, change);
    } catch (...) {
        detail::RecordWriteFailure(WriteStep::kWrite, ENOMEM);
        return false;  // out of memory, or a path the library refused
    }
}

}  // namespace platform::ini
