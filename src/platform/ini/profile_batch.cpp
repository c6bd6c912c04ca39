#include "platform/ini/profile_batch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ini/atomic_write.h"
#include "platform/ini/engine_state.h"
#include "platform/ini/ini_edit.h"
#include "platform/ini/locked_write.h"
#include "platform/ini/profile_cache.h"
#include "platform/ini/write_failure.h"

namespace platform::ini {
namespace {

namespace fs = std::filesystem;

bool HasNul(std::string_view text) {
    return text.find('\0') != std::string_view::npos;
}

// The checks of the profile functions' write, for names that may also hold a zero byte here.
bool Acceptable(const ProfileEdit& e) {
    switch (e.kind) {
        case ProfileEdit::Kind::kSet:
            return IsWritableSectionName(e.section) && IsWritableKeyName(e.key) &&
                   IsWritableValue(e.value);
        case ProfileEdit::Kind::kDeleteKey:
            return !HasNul(e.section) && CanNameKey(e.key);
        case ProfileEdit::Kind::kDeleteSection:
            // An empty name is the section "[ ]", as the profile functions take it.
            return !HasNul(e.section);
    }
    return false;
}

std::optional<std::string> Apply(const IniDocument& doc, const ProfileEdit& e) {
    switch (e.kind) {
        case ProfileEdit::Kind::kSet:
            return SetValue(doc, e.section, e.key, e.value);
        case ProfileEdit::Kind::kDeleteKey:
            return DeleteKey(doc, e.section, e.key);
        case ProfileEdit::Kind::kDeleteSection:
            return DeleteSection(doc, e.section);
    }
    return std::nullopt;
}

// Every edit in order, each on what the ones before it made; nothing when the end result is
// the contents as they are. A document is indexed again only when another edit follows.
std::optional<std::string> ApplyAll(const IniDocument& current,
                                    std::span<const ProfileEdit> edits) {
    std::unique_ptr<const IniDocument> between;
    std::optional<std::string> latest;
    for (std::size_t i = 0; i < edits.size(); ++i) {
        std::optional<std::string> bytes = Apply(between ? *between : current, edits[i]);
        if (!bytes) {
            continue;
        }
        if (i + 1 < edits.size()) {
            between = std::make_unique<const IniDocument>(std::move(*bytes));
            latest.reset();
        } else {
            latest = std::move(bytes);
        }
    }
    if (!latest && between) {
        latest = between->Bytes();
    }
    if (latest && *latest == current.Bytes()) {
        latest.reset();
    }
    return latest;
}

// What the failed step of the locked write means for the caller.
ProfileStatus StatusOf(const WriteFailure& f) {
    switch (f.step) {
        case WriteStep::kNone:
            return ProfileStatus::kOk;
        case WriteStep::kRefused:
            return ProfileStatus::kRefused;
        case WriteStep::kPath:
            return ProfileStatus::kMissingDirectory;
        case WriteStep::kLock:
            return ProfileStatus::kLockTimeout;
        case WriteStep::kRead:
            return f.error == EFBIG ? ProfileStatus::kTooLarge : ProfileStatus::kUnreadable;
        case WriteStep::kCheck:
            return f.error == EISDIR || f.error == EINVAL ? ProfileStatus::kUnreadable
                                                          : ProfileStatus::kReadOnly;
        default:
            return ProfileStatus::kWriteFailed;
    }
}

bool DirectoryExists(const fs::path& file) {
    fs::path dir = FollowLinks(file).parent_path();
    if (dir.empty()) {
        dir = ".";
    }
    struct stat st {};
    return ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Why the cache gave no document for a file.
LoadedProfile Classify(const fs::path& host) {
    LoadedProfile r;
    struct stat st {};
    if (::stat(host.c_str(), &st) != 0) {
        r.error = errno;
        r.status = errno == ENOENT && DirectoryExists(host) ? ProfileStatus::kMissingFile
                   : errno == ENOENT || errno == ENOTDIR    ? ProfileStatus::kMissingDirectory
                                                            : ProfileStatus::kUnreadable;
        return r;
    }
    if (S_ISREG(st.st_mode) && static_cast<std::uintmax_t>(st.st_size) > IniDocument::kMaxSize) {
        r.status = ProfileStatus::kTooLarge;
        r.error = EFBIG;
        return r;
    }
    r.status = ProfileStatus::kUnreadable;
    r.error = !S_ISREG(st.st_mode) ? EINVAL : ::access(host.c_str(), R_OK) != 0 ? errno : EIO;
    return r;
}

}  // namespace

LoadedProfile LoadProfileFile(const fs::path& host) {
    try {
        std::lock_guard<std::mutex> guard(EngineMutex());
        auto doc = ProfileCache::Instance().Load(host, /*checkDisk=*/true);
        if (doc == nullptr) {
            return Classify(host);
        }
        return LoadedProfile{ProfileStatus::kOk, std::move(doc), 0};
    } catch (...) {
        return LoadedProfile{ProfileStatus::kUnreadable, nullptr, ENOMEM};
    }
}

BatchResult ApplyProfileEdits(std::string_view file, std::span<const ProfileEdit> edits) {
    BatchResult result;
    detail::ClearWriteFailure();
    for (std::size_t i = 0; i < edits.size(); ++i) {
        if (!Acceptable(edits[i])) {
            detail::RecordWriteFailure(WriteStep::kRefused, 0);
            result.status = ProfileStatus::kRefused;
            result.refused = i;
            return result;
        }
    }
    // The same locked read-modify-write as every profile write: the edits run on the contents
    // read under the lock, and their end result is written once. A result too large to be read
    // back is refused here, so that it is not taken for a write the disk refused (both EFBIG).
    bool resultTooLarge = false;
    const bool done =
        ChangeProfileFile(file, [&](const IniDocument& current, std::optional<std::string>& bytes) {
            bytes = ApplyAll(current, edits);
            if (bytes && bytes->size() > IniDocument::kMaxSize) {
                resultTooLarge = true;
                return false;
            }
            result.changed = bytes.has_value();
            return true;
        });
    if (!done && resultTooLarge) {
        detail::RecordWriteFailure(WriteStep::kWrite, EFBIG);
        result.status = ProfileStatus::kTooLarge;
        result.error = EFBIG;
        return result;
    }
    if (!done) {
        const WriteFailure f = LastWriteFailure();
        result.status = StatusOf(f);
        if (result.status == ProfileStatus::kOk) {
            result.status = ProfileStatus::kWriteFailed;
        }
        result.error = f.error;
        result.changed = false;
    }
    return result;
}

}  // namespace platform::ini
