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
#include "platform/ini/batch_sets.h"
#include "platform/ini/engine_state.h"
#include "platform/ini/ini_edit.h"
#include "platform/ini/ini_encoding.h"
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

// The document the next edit works on: what reading `text`, written as a file in the encoding
// of `doc`, gives, as the next of the same edits made one by one would read it. A byte file's
// text is its file, told its encoding again (as a read tells it); a UTF-8 mark or UTF-16 text
// keeps its encoding, so that a text that itself begins with a mark keeps it. Null when the text
// cannot be spelt in the encoding: that edit would be refused.
std::unique_ptr<const IniDocument> ReadBack(const IniDocument& doc, std::string text) {
    const FileEncoding& encoding = doc.Encoding();
    switch (encoding.kind) {
        case TextEncoding::kBytes:
            return std::make_unique<const IniDocument>(std::move(text));
        case TextEncoding::kUtf8Marked:
            break;
        case TextEncoding::kUtf16Le:
        case TextEncoding::kUtf16Be:
            if (!EncodeFile(encoding, text)) {
                return nullptr;
            }
            break;
    }
    return std::make_unique<const IniDocument>(std::move(text), encoding);
}

// Every edit in order, each on what the ones before it made; nothing when the end result is
// the contents as they are. A document is indexed again only when another edit follows. The
// text is in the terms of `current` (its Bytes()); false when an edit's text would be refused.
bool ApplyAll(const IniDocument& current, std::span<const ProfileEdit> edits,
              std::optional<std::string>& latest) {
    latest.reset();
    std::unique_ptr<const IniDocument> between;
    for (std::size_t i = 0; i < edits.size(); ++i) {
        std::optional<std::string> bytes = Apply(between ? *between : current, edits[i]);
        if (!bytes) {
            continue;
        }
        if (i + 1 < edits.size()) {
            between = ReadBack(between ? *between : current, std::move(*bytes));
            if (!between) {
                return false;
            }
            latest.reset();
        } else {
            latest = std::move(bytes);
        }
    }
    const IniDocument& last = between ? *between : current;
    if (!latest && between) {
        latest = between->Bytes();
    }
    if (latest && last.Encoding().kind != current.Encoding().kind) {
        // A byte file whose text came to begin with a mark: its file is what the last
        // document's encoding makes of the text, and a byte file is written as it is.
        latest = EncodeFile(last.Encoding(), *latest);
        if (!latest) {
            return false;
        }
    }
    if (latest && *latest == current.Bytes()) {
        latest.reset();
    }
    return true;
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
        case WriteStep::kLinkRefused:
            return ProfileStatus::kLinkRefused;
        case WriteStep::kRead:
            return f.error == EFBIG ? ProfileStatus::kTooLarge : ProfileStatus::kUnreadable;
        case WriteStep::kCheck:
            return f.error == EACCES || f.error == EPERM || f.error == EROFS
                       ? ProfileStatus::kReadOnly
                       : ProfileStatus::kUnreadable;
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

// Why the cache gave no document for a file, from the errno of its failed load.
LoadedProfile Classify(const fs::path& host, int error) {
    LoadedProfile r;
    r.error = error;
    switch (error) {
        case ENOENT:
            r.status = DirectoryExists(host) ? ProfileStatus::kMissingFile
                                             : ProfileStatus::kMissingDirectory;
            break;
        case ENOTDIR:
            r.status = ProfileStatus::kMissingDirectory;
            break;
        case EFBIG:
            r.status = ProfileStatus::kTooLarge;
            break;
        case EACCES:
            r.status =
                RefusedLink(host) != 0 ? ProfileStatus::kLinkRefused : ProfileStatus::kUnreadable;
            break;
        default:
            r.status = ProfileStatus::kUnreadable;
            break;
    }
    return r;
}

}  // namespace

LoadedProfile LoadProfileFile(const fs::path& host) {
    try {
        std::lock_guard<std::mutex> guard(EngineMutex());
        auto doc = ProfileCache::Instance().Load(host, /*checkDisk=*/true);
        if (doc == nullptr) {
            return Classify(host, errno);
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
    std::vector<std::unique_ptr<char[]>> heldText;  // kept until the pieces are written
    const bool done = ChangeProfileFileInPieces(
        file, [&](const IniDocument& current, TextPieces& text, bool& changed) {
            OnePassResult sets = ApplyEditsInOnePass(current, edits);
            std::size_t size = 0;
            if (sets.made) {
                changed = sets.changed;
                text.pieces = std::move(sets.pieces);
                heldText = std::move(sets.text);
                for (const std::string_view piece : text.pieces) {
                    size += piece.size();
                }
            } else {
                std::optional<std::string> bytes;
                if (!ApplyAll(current, edits, bytes)) {
                    detail::RecordWriteFailure(WriteStep::kRefused, 0);
                    return false;
                }
                changed = bytes.has_value();
                if (bytes) {
                    text.owned = std::move(*bytes);
                    text.pieces = {text.owned};
                    size = text.owned.size();
                }
            }
            if (changed && size > IniDocument::kMaxSize) {
                resultTooLarge = true;
                return false;
            }
            result.changed = changed;
            return true;
        });
    if (!done && resultTooLarge) {
        detail::RecordWriteFailure(WriteStep::kWrite, EFBIG);
        result.status = ProfileStatus::kResultTooLarge;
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
