#include "platform/ini/profile_batch.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dos/host_access.h"
#include "platform/ini/atomic_write.h"
#include "platform/ini/ini_edit.h"
#include "platform/ini/profile_cache.h"
#include "platform/ini/profile_mutex.h"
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
            return !e.section.empty() && !HasNul(e.section) && CanNameKey(e.key);
        case ProfileEdit::Kind::kDeleteSection:
            return !e.section.empty() && !HasNul(e.section);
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
        return r;
    }
    r.status = ProfileStatus::kUnreadable;
    r.error = !S_ISREG(st.st_mode) ? EINVAL : ::access(host.c_str(), R_OK) != 0 ? errno : EIO;
    return r;
}

// Loads under the profile functions' mutex; a file the engine would not read whole is refused
// before it is read.
LoadedProfile LoadLocked(const fs::path& host) {
    struct stat st {};
    if (::stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        static_cast<std::uintmax_t>(st.st_size) > IniDocument::kMaxSize) {
        return LoadedProfile{ProfileStatus::kTooLarge, nullptr, EFBIG};
    }
    auto doc = ProfileCache::Instance().Load(host, /*checkDisk=*/true);
    if (doc == nullptr) {
        return Classify(host);
    }
    return LoadedProfile{ProfileStatus::kOk, std::move(doc), 0};
}

// The read-modify-write of one batch; the caller holds the writers' lock on the file.
BatchResult ReadModifyWrite(const fs::path& host, std::span<const ProfileEdit> edits) {
    BatchResult result;
    ProfileCache& cache = ProfileCache::Instance();
    LoadedProfile loaded = LoadLocked(host);
    if (loaded.status == ProfileStatus::kMissingFile) {
        loaded.doc = std::make_shared<const IniDocument>(std::string());
    } else if (loaded.status != ProfileStatus::kOk) {
        detail::RecordWriteFailure(WriteStep::kRead, loaded.error);
        result.status = loaded.status;
        result.error = loaded.error;
        return result;
    }
    const bool existed = loaded.status == ProfileStatus::kOk;

    // Each edit works on what the edits before it made; a document is indexed again only when
    // another edit follows.
    std::unique_ptr<const IniDocument> between;
    std::optional<std::string> latest;
    for (std::size_t i = 0; i < edits.size(); ++i) {
        const IniDocument& doc = between ? *between : *loaded.doc;
        std::optional<std::string> bytes = Apply(doc, edits[i]);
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
    between.reset();
    if (!latest || (existed && *latest == loaded.doc->Bytes())) {
        return result;  // already as asked
    }
    if (!existed && latest->empty()) {
        return result;  // nothing to make
    }

    if (const auto st = dos::detail::StatFollow(host);
        st && dos::detail::IsReadOnlyHost(host, *st)) {
        detail::RecordWriteFailure(WriteStep::kCheck, EACCES);
        result.status = ProfileStatus::kReadOnly;
        return result;
    }
    if (!WriteFileAtomically(host, *latest)) {
        result.status = ProfileStatus::kWriteFailed;
        result.error = LastWriteFailure().error;
        return result;
    }
    // The old document goes before the new one is indexed, so that a large file is held twice
    // only while the edits run.
    loaded.doc.reset();
    cache.Forget(host);
    cache.Store(host, std::move(*latest));
    result.changed = true;
    return result;
}

// The one place where a batch takes the lock that every writer of a file respects. Within this
// process the profile functions' mutex serialises the writers.
template <typename Fn>
BatchResult UnderWritersLock(const fs::path& host, Fn&& fn) {
    (void)host;
    std::lock_guard<std::mutex> guard(ProfileMutex());
    return fn();
}

}  // namespace

LoadedProfile LoadProfileFile(const fs::path& host) {
    std::lock_guard<std::mutex> guard(ProfileMutex());
    return LoadLocked(host);
}

BatchResult ApplyProfileEdits(const fs::path& host, std::span<const ProfileEdit> edits) {
    detail::ClearWriteFailure();
    for (std::size_t i = 0; i < edits.size(); ++i) {
        if (!Acceptable(edits[i])) {
            detail::RecordWriteFailure(WriteStep::kRefused, 0);
            BatchResult refused;
            refused.status = ProfileStatus::kRefused;
            refused.refused = i;
            return refused;
        }
    }
    if (!DirectoryExists(host)) {
        detail::RecordWriteFailure(WriteStep::kPath, ENOENT);
        BatchResult missing;
        missing.status = ProfileStatus::kMissingDirectory;
        return missing;
    }
    return UnderWritersLock(host, [&] { return ReadModifyWrite(host, edits); });
}

}  // namespace platform::ini
