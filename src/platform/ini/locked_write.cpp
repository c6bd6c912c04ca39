#include "platform/ini/locked_write.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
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

bool ChangeUnderLock(const std::filesystem::path& host, const ProfileChange& change) {
    const std::filesystem::path file = FollowLinks(host);
    std::filesystem::path dir = file.parent_path();
    if (dir.empty()) {
        dir = ".";
    }
    // Taken before the engine's mutex, so that a writer waiting for another process keeps no
    // reader of this process waiting.
    auto lock = DirectoryLock::Acquire(dir);
    if (!lock || FollowLinks(host) != file) {
        // Not had in time, or a link on the way turned meanwhile.
        detail::RecordWriteFailure(WriteStep::kLock, lock ? EAGAIN : errno);
        return false;
    }
    std::lock_guard<std::mutex> guard(EngineMutex());
    RemoveLeftoverTemporaries(dir);
    ProfileCache& cache = ProfileCache::Instance();
    errno = 0;
    std::shared_ptr<const IniDocument> doc = cache.Load(host, /*checkDisk=*/true);
    if (doc == nullptr) {
        const int readError = errno;  // of the read that failed, when a call failed
        struct stat st {};
        if (::stat(host.c_str(), &st) == 0) {
            // There, but unreadable or too large: writing would lose what it holds.
            const bool tooLarge = static_cast<std::uint64_t>(st.st_size) > IniDocument::kMaxSize;
            detail::RecordWriteFailure(WriteStep::kRead, S_ISDIR(st.st_mode) ? EISDIR
                                                         : tooLarge          ? EFBIG
                                                                             : readError);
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
    // The changed text in the file's own encoding; refused when it cannot be spelt in it.
    std::optional<std::string> fileBytes = doc->Encoding().kind == TextEncoding::kBytes
                                               ? std::move(bytes)
                                               : EncodeFile(doc->Encoding(), *bytes);
    if (!fileBytes) {
        detail::RecordWriteFailure(WriteStep::kRefused, 0);
        return false;
    }
    if (fileBytes->size() > IniDocument::kMaxSize) {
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
