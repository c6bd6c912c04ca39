#include "platform/ini/locked_write.h"

#include <cerrno>
#include <memory>
#include <optional>
#include <vector>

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

// What EncodeFile puts before the text of a marked UTF-8 file.
constexpr std::string_view kUtf8MarkBytes = "\xEF\xBB\xBF";

// What a change does under the lock with the file's document: writes `file` (links followed)
// and releases `lock` once the file is on disk; its result is ChangeProfileFile's.
using LockedStep = std::function<bool(const IniDocument& doc, const std::filesystem::path& file,
                                      std::optional<DirectoryLock>& lock)>;

bool ChangeUnderLock(const std::filesystem::path& host, const LockedStep& step) {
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
    std::shared_ptr<const IniDocument> doc =
        ProfileCache::Instance().Load(host, /*checkDisk=*/true);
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
    return step(*doc, file, lock);
}

bool TooLargeToReadBack(std::size_t textSize, std::size_t fileSize) {
    if (textSize > IniDocument::kMaxSize || fileSize > IniDocument::kMaxSize) {
        detail::RecordWriteFailure(WriteStep::kWrite, EFBIG);  // could not be read back
        return true;
    }
    return false;
}

}  // namespace

// The host path of a file the profile functions name; false, noted, when a directory on the way
// is missing.
std::optional<std::filesystem::path> HostOf(std::string_view file) {
    auto host = dos::DosToHostPath(ProfileDosPath(file));
    if (!host) {
        detail::RecordWriteFailure(WriteStep::kPath, ENOENT);
    }
    return host;
}

bool ChangeProfileFile(std::string_view file, const ProfileChange& change) {
    try {
        const auto host = HostOf(file);
        if (!host) {
            return false;  // a directory on the way is missing
        }
        return ChangeUnderLock(
            *host, [&](const IniDocument& doc, const std::filesystem::path& target,
                       std::optional<DirectoryLock>& lock) {
                std::optional<std::string> bytes;
                if (!change(doc, bytes)) {
                    return false;
                }
                if (!bytes) {
                    return true;  // already as asked
                }
                const std::size_t textSize = bytes->size();
                // The changed text in the file's own encoding; refused when it cannot be spelt in
                // it.
                std::optional<std::string> fileBytes = doc.Encoding().kind == TextEncoding::kBytes
                                                           ? std::move(bytes)
                                                           : EncodeFile(doc.Encoding(), *bytes);
                if (!fileBytes) {
                    detail::RecordWriteFailure(WriteStep::kRefused, 0);
                    return false;
                }
                if (TooLargeToReadBack(textSize, fileBytes->size()) ||
                    !WriteFileAtomically(target, *fileBytes)) {
                    return false;
                }
                lock.reset();  // the file is on disk: another writer may go on while this one
                               // indexes it
                ProfileCache::Instance().Store(*host, std::move(*fileBytes));
                return true;
            });
    } catch (...) {
        detail::RecordWriteFailure(WriteStep::kWrite, ENOMEM);
        return false;  // out of memory, or a path the library refused
    }
}

bool ChangeProfileFileInPieces(std::string_view file, const PiecewiseChange& change) {
    try {
        const auto host = HostOf(file);
        if (!host) {
            return false;
        }
        return ChangeUnderLock(
            *host, [&](const IniDocument& doc, const std::filesystem::path& target,
                       std::optional<DirectoryLock>& lock) {
                TextPieces text;
                bool changed = false;
                if (!change(doc, text, changed)) {
                    return false;
                }
                if (!changed) {
                    return true;
                }
                std::size_t textSize = 0;
                for (const std::string_view piece : text.pieces) {
                    textSize += piece.size();
                }
                std::vector<std::string_view> filePieces;
                std::optional<std::string> encoded;
                switch (doc.Encoding().kind) {
                    case TextEncoding::kBytes:
                        filePieces = std::move(text.pieces);
                        break;
                    case TextEncoding::kUtf8Marked:
                        filePieces.reserve(text.pieces.size() + 1);
                        filePieces.push_back(kUtf8MarkBytes);
                        filePieces.insert(filePieces.end(), text.pieces.begin(), text.pieces.end());
                        break;
                    default: {
                        std::string whole;
                        whole.reserve(textSize);
                        for (const std::string_view piece : text.pieces) {
                            whole += piece;
                        }
                        encoded = EncodeFile(doc.Encoding(), whole);
                        if (!encoded) {
                            detail::RecordWriteFailure(WriteStep::kRefused, 0);
                            return false;
                        }
                        filePieces.push_back(*encoded);
                    }
                }
                std::size_t fileSize = 0;
                for (const std::string_view piece : filePieces) {
                    fileSize += piece.size();
                }
                if (TooLargeToReadBack(textSize, fileSize) ||
                    !WriteFileAtomically(target, filePieces)) {
                    return false;
                }
                lock.reset();
                // No read follows: the cache forgets the file rather than index what was written.
                ProfileCache::Instance().Forget(*host);
                return true;
            });
    } catch (...) {
        detail::RecordWriteFailure(WriteStep::kWrite, ENOMEM);
        return false;
    }
}

}  // namespace platform::ini
