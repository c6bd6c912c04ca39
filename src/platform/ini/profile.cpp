#include "platform/ini/profile.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/dos/dos_path.h"
#include "platform/ini/atomic_write.h"
#include "platform/ini/ini_document.h"
#include "platform/ini/ini_edit.h"
#include "platform/ini/ini_paths.h"
#include "platform/ini/ini_text.h"
#include "platform/ini/profile_cache.h"
#include "platform/ini/profile_mutex.h"
#include "platform/ini/write_failure.h"

namespace platform::ini {
namespace {

// A bare name: the Windows directory's WIN.INI.
constexpr const char* kWinIni = "WIN.INI";

std::mutex& Lock() {
    return ProfileMutex();
}

ProfileHostPaths& HostPaths() {
    static ProfileHostPaths paths;
    return paths;
}

// A name or value ends at a zero byte, as every caller reads it.
std::string_view UpToNul(std::string_view text) {
    const void* nul = std::memchr(text.data(), '\0', text.size());
    return nul == nullptr
               ? text
               : text.substr(0,
                             static_cast<std::size_t>(static_cast<const char*>(nul) - text.data()));
}

int CopyText(std::string_view text, char* buffer, int size) {
    const std::size_t n = std::min(text.size(), static_cast<std::size_t>(size - 1));
    std::memmove(buffer, text.data(), n);
    buffer[n] = '\0';
    return static_cast<int>(n);
}

// Each name and a zero, one more zero at the end; when that does not fit, the first size - 2
// bytes of it and two zeros, with the result size - 2.
int CopyKeyList(const IniDocument& doc, const IniDocument::Section& s, char* buffer, int size) {
    const IniDocument::Key* keys = doc.KeysOf(s);
    std::size_t total = 1;
    for (std::uint32_t i = 0; i < s.keyCount; ++i) {
        const std::size_t n = UpToNul(doc.KeyName(keys[i])).size();
        total += n == 0 ? 0 : n + 1;
    }
    const std::size_t room = static_cast<std::size_t>(size);
    const bool fits = total <= room;
    if (!fits && room < 2) {
        buffer[0] = '\0';
        return 0;
    }
    const std::size_t limit = fits ? total - 1 : room - 2;
    std::size_t pos = 0;
    for (std::uint32_t i = 0; i < s.keyCount && pos < limit; ++i) {
        const std::string_view name = UpToNul(doc.KeyName(keys[i]));
        if (name.empty()) {
            continue;
        }
        const std::size_t n = std::min(name.size(), limit - pos);
        std::memcpy(buffer + pos, name.data(), n);
        pos += n;
        if (pos < limit) {
            buffer[pos++] = '\0';
        }
    }
    buffer[limit] = '\0';
    if (!fits) {
        buffer[limit + 1] = '\0';
    }
    return static_cast<int>(limit);
}

// The file as it stands on disk, through the remembered host path where there is one.
std::shared_ptr<const IniDocument> LoadForRead(const char* file) {
    bool remembered = false;
    const std::filesystem::path* host = HostPaths().Lookup(file, remembered);
    if (host == nullptr) {
        return nullptr;
    }
    auto doc = ProfileCache::Instance().Load(*host);
    if (doc == nullptr && remembered) {
        HostPaths().Drop(file);  // renamed or removed: look the path up again
        host = HostPaths().Lookup(file, remembered);
        doc = host != nullptr ? ProfileCache::Instance().Load(*host) : nullptr;
    }
    return doc;
}

int ReadString(const char* section, const char* key, const char* def, char* buffer, int size,
               const char* file) {
    if (buffer == nullptr || size <= 0) {
        return 0;
    }
    std::lock_guard<std::mutex> guard(Lock());
    std::shared_ptr<const IniDocument> doc;
    if (section != nullptr && file != nullptr && *file != '\0') {
        doc = LoadForRead(file);
    }
    const IniDocument::Section* s = doc ? doc->FindSection(section) : nullptr;
    if (s != nullptr) {
        if (key == nullptr) {
            return CopyKeyList(*doc, *s, buffer, size);
        }
        if (const IniDocument::Key* k = doc->FindKey(*s, key)) {
            return CopyText(UpToNul(doc->KeyValue(*k)), buffer, size);
        }
    }
    return CopyText(TrimTrailingBlanks(def != nullptr ? def : ""), buffer, size);
}

int ReadInt(const char* section, const char* key, int def, const char* file) {
    std::lock_guard<std::mutex> guard(Lock());
    std::shared_ptr<const IniDocument> doc;
    if (section != nullptr && key != nullptr && file != nullptr && *file != '\0') {
        doc = LoadForRead(file);
    }
    const IniDocument::Section* s = doc ? doc->FindSection(section) : nullptr;
    const IniDocument::Key* k = s != nullptr ? doc->FindKey(*s, key) : nullptr;
    if (k == nullptr) {
        return static_cast<std::int16_t>(def);
    }
    const std::string_view value = doc->KeyValue(*k);
    std::size_t i = 0;
    const bool negative = !value.empty() && value[0] == '-';
    if (negative) {
        ++i;
    }
    std::uint16_t n = 0;  // the 16-bit word Windows gave, read as signed
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
        n = static_cast<std::uint16_t>(n * 10u + static_cast<unsigned>(value[i] - '0'));
    }
    if (negative) {
        n = static_cast<std::uint16_t>(0u - n);
    }
    return static_cast<std::int16_t>(n);
}

// `thenDelete`: the key written is deleted again in the same change, so the file goes from its
// old contents to the final ones in one atomic step.
bool Write(const char* section, const char* key, const char* value, const char* file,
           bool thenDelete = false) {
    detail::ClearWriteFailure();
    const auto refused = [] {
        detail::RecordWriteFailure(WriteStep::kRefused, 0);
        return false;
    };
    if (section == nullptr || file == nullptr || *file == '\0') {
        return refused();
    }
    const bool adds = key != nullptr && value != nullptr;
    if (key != nullptr && !(adds ? IsWritableKeyName(key) : CanNameKey(key))) {
        return refused();
    }
    if (adds && (!IsWritableSectionName(section) || !IsWritableValue(value))) {
        return refused();
    }
    const auto host = dos::DosToHostPath(ProfileDosPath(file));
    if (!host) {
        detail::RecordWriteFailure(WriteStep::kPath, ENOENT);
        return false;  // a directory on the way is missing
    }
    std::lock_guard<std::mutex> guard(Lock());
    ProfileCache& cache = ProfileCache::Instance();
    errno = 0;
    std::shared_ptr<const IniDocument> doc = cache.Load(*host, /*checkDisk=*/true);
    if (doc == nullptr) {
        const int readError = errno;  // of the read that failed, when a call failed
        struct stat st {};
        if (::stat(host->c_str(), &st) == 0) {
            // There, but unreadable: writing would lose what it holds.
            detail::RecordWriteFailure(WriteStep::kRead, S_ISDIR(st.st_mode) ? EISDIR : readError);
            return false;
        }
        if (!adds) {
            return true;  // nothing to delete
        }
        doc = std::make_shared<const IniDocument>(std::string());
    }
    std::optional<std::string> bytes;
    if (adds) {
        bytes = SetValue(*doc, section, key, value);
        if (thenDelete) {
            const IniDocument written = bytes ? IniDocument(*bytes) : IniDocument(doc->Bytes());
            if (auto deleted = DeleteKey(written, section, key)) {
                bytes = std::move(deleted);
            }
        }
    } else if (key != nullptr) {
        bytes = DeleteKey(*doc, section, key);
    } else {
        bytes = DeleteSection(*doc, section);
    }
    if (!bytes) {
        return true;  // already as asked
    }
    if (!WriteFileAtomically(*host, *bytes)) {
        return false;
    }
    cache.Store(*host, std::move(*bytes));
    return true;
}

}  // namespace

int GetPrivateProfileString(const char* section, const char* key, const char* def, char* buffer,
                            int size, const char* file) {
    return ReadString(section, key, def, buffer, size, file);
}

bool WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const char* file) {
    return Write(section, key, value, file);
}

int GetPrivateProfileInt(const char* section, const char* key, int def, const char* file) {
    return ReadInt(section, key, def, file);
}

int GetProfileString(const char* section, const char* key, const char* def, char* buffer,
                     int size) {
    return ReadString(section, key, def, buffer, size, kWinIni);
}

bool WriteProfileString(const char* section, const char* key, const char* value) {
    return Write(section, key, value, kWinIni);
}

int GetProfileInt(const char* section, const char* key, int def) {
    return ReadInt(section, key, def, kWinIni);
}

bool WritePrivateProfileStringThenDelete(const char* section, const char* key, const char* value,
                                         const char* file) {
    return Write(section, key, value, file, /*thenDelete=*/true);
}

bool WriteProfileStringThenDelete(const char* section, const char* key, const char* value) {
    return Write(section, key, value, kWinIni, /*thenDelete=*/true);
}

void FlushProfileCache() {
    std::lock_guard<std::mutex> guard(Lock());
    ProfileCache::Instance().Clear();
    HostPaths().Clear();
}

}  // namespace platform::ini
