#include "platform/ini/profile.h"

#include <signal.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ini/engine_state.h"
#include "platform/ini/ini_document.h"
#include "platform/ini/ini_edit.h"
#include "platform/ini/ini_encoding.h"
#include "platform/ini/ini_paths.h"
#include "platform/ini/ini_text.h"
#include "platform/ini/ini_watch.h"
#include "platform/ini/locked_write.h"
#include "platform/ini/profile_cache.h"
#include "platform/ini/profile_int.h"
#include "platform/ini/streamed_read.h"
#include "platform/ini/write_failure.h"

namespace platform::ini {
namespace {

// A bare name: the Windows directory's WIN.INI.
constexpr const char* kWinIni = "WIN.INI";

// A value ends at a zero byte, as every caller reads it.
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
    const std::vector<IniDocument::Key>& keys = doc.BodyOf(s).keys;
    std::size_t total = 1;
    for (const IniDocument::Key& key : keys) {
        const std::string_view name = doc.KeyName(key);
        total += IsAddressableName(name) ? name.size() + 1 : 0;
    }
    const std::size_t room = static_cast<std::size_t>(size);
    const bool fits = total <= room;
    if (!fits && room < 2) {
        buffer[0] = '\0';
        return 0;
    }
    const std::size_t limit = fits ? total - 1 : room - 2;
    std::size_t pos = 0;
    for (std::size_t i = 0; i < keys.size() && pos < limit; ++i) {
        const std::string_view name = doc.KeyName(keys[i]);
        if (!IsAddressableName(name)) {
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
    if (!fits || (limit == 0 && room >= 2)) {
        buffer[limit + 1] = '\0';  // an empty list is two zeros as well, where they fit
    }
    return static_cast<int>(limit);
}

// What a read looks at: the file as it stands on disk, through the host path its DOS path
// leads to now, or for the first read of a value in a file, that value read straight from the
// file. Events of the watch are taken in first, so that neither a remembered path nor a
// remembered file is trusted past a change.
struct ReadSource {
    std::shared_ptr<const IniDocument> doc;
    std::optional<StreamedValue> streamed;
};

ReadSource LoadForRead(const char* file, const char* section, const char* key) {
    DirectoryWatch& watch = DirectoryWatch::Instance();
    if (watch.Usable() && watch.Changed()) {
        watch.Collect([](int wd, std::string_view name) {
            HostPaths().Notice(wd, name);
            ProfileCache::Instance().Notice(wd);
        });
    }
    bool remembered = false;
    const std::filesystem::path* host = HostPaths().Lookup(file, remembered);
    if (host == nullptr) {
        return {};
    }
    ProfileCache& cache = ProfileCache::Instance();
    if (section != nullptr && key != nullptr && cache.FirstLook(*host)) {
        if (auto streamed = ReadValueStreamed(*host, section, key)) {
            return {nullptr, std::move(streamed)};
        }
    }
    // A path looked up anew may name another file than the one held for it, which the
    // watches on the old one would never tell.
    return {cache.Load(*host, /*checkDisk=*/!remembered), std::nullopt};
}

int ReadString(const char* section, const char* key, const char* def, char* buffer, int size,
               const char* file) {
    if (buffer == nullptr || size <= 0) {
        return 0;
    }
    ReadSource source;
    if (section != nullptr && file != nullptr && *file != '\0') {
        std::lock_guard<std::mutex> guard(EngineMutex());
        source = LoadForRead(file, section, key);
    }
    if (source.streamed && source.streamed->found) {
        return CopyText(UpToNul(source.streamed->value), buffer, size);
    }
    const std::shared_ptr<const IniDocument>& doc = source.doc;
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
    ReadSource source;
    if (section != nullptr && key != nullptr && file != nullptr && *file != '\0') {
        std::lock_guard<std::mutex> guard(EngineMutex());
        source = LoadForRead(file, section, key);
    }
    std::string_view value;
    if (source.streamed) {
        if (!source.streamed->found) {
            return static_cast<std::int16_t>(def);
        }
        value = source.streamed->value;
    } else {
        const std::shared_ptr<const IniDocument>& doc = source.doc;
        const IniDocument::Section* s = doc ? doc->FindSection(section) : nullptr;
        const IniDocument::Key* k = s != nullptr ? doc->FindKey(*s, key) : nullptr;
        if (k == nullptr) {
            return static_cast<std::int16_t>(def);
        }
        value = doc->KeyValue(*k);
    }
    return ProfileIntOf(value);
}

// The change a write asks for. `thenDelete`: the key written is deleted again in the same
// change, so the file goes from its old contents to the final ones in one atomic step.
std::optional<std::string> Edit(const IniDocument& doc, const char* section, const char* key,
                                const char* value, bool thenDelete) {
    if (key == nullptr) {
        return DeleteSection(doc, section);
    }
    if (value == nullptr) {
        return DeleteKey(doc, section, key);
    }
    std::optional<std::string> bytes = SetValue(doc, section, key, value);
    if (thenDelete) {
        const IniDocument written =
            bytes ? IniDocument(*bytes, doc.Encoding()) : IniDocument(doc.Bytes(), doc.Encoding());
        if (auto deleted = DeleteKey(written, section, key)) {
            bytes = std::move(deleted);
        }
    }
    return bytes;
}

bool CheckedWrite(const char* section, const char* key, const char* value, const char* file,
                  bool thenDelete) {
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
    return ChangeProfileFile(file, [&](const IniDocument& doc, std::optional<std::string>& bytes) {
        bytes = Edit(doc, section, key, value, thenDelete);
        return true;
    });
}

// Writes give false and reads the default when memory runs out: no exception leaves the
// profile functions.
bool Write(const char* section, const char* key, const char* value, const char* file,
           bool thenDelete = false) {
    detail::ClearWriteFailure();
    try {
        return CheckedWrite(section, key, value, file, thenDelete);
    } catch (...) {
        detail::RecordWriteFailure(WriteStep::kWrite, ENOMEM);
        return false;
    }
}

int ReadStringSafely(const char* section, const char* key, const char* def, char* buffer, int size,
                     const char* file) {
    try {
        return ReadString(section, key, def, buffer, size, file);
    } catch (...) {
        return ReadString(nullptr, key, def, buffer, size, nullptr);
    }
}

int ReadIntSafely(const char* section, const char* key, int def, const char* file) {
    try {
        return ReadInt(section, key, def, file);
    } catch (...) {
        return static_cast<std::int16_t>(def);
    }
}

}  // namespace

std::shared_ptr<const IniDocument> LoadDocument(const char* file) {
    if (file == nullptr || *file == '\0') {
        return nullptr;
    }
    std::lock_guard<std::mutex> guard(EngineMutex());
    return LoadForRead(file, nullptr, nullptr).doc;
}

void IgnoreFileSizeSignal() {
    ::signal(SIGXFSZ, SIG_IGN);
}

bool EnableChangeWatch() {
    std::lock_guard<std::mutex> guard(EngineMutex());
    return DirectoryWatch::Instance().Enable();
}

int GetPrivateProfileString(const char* section, const char* key, const char* def, char* buffer,
                            int size, const char* file) {
    return ReadStringSafely(section, key, def, buffer, size, file);
}

bool WritePrivateProfileString(const char* section, const char* key, const char* value,
                               const char* file) {
    return Write(section, key, value, file);
}

int GetPrivateProfileInt(const char* section, const char* key, int def, const char* file) {
    return ReadIntSafely(section, key, def, file);
}

int GetProfileString(const char* section, const char* key, const char* def, char* buffer,
                     int size) {
    return ReadStringSafely(section, key, def, buffer, size, kWinIni);
}

bool WriteProfileString(const char* section, const char* key, const char* value) {
    return Write(section, key, value, kWinIni);
}

int GetProfileInt(const char* section, const char* key, int def) {
    return ReadIntSafely(section, key, def, kWinIni);
}

bool WritePrivateProfileStringThenDelete(const char* section, const char* key, const char* value,
                                         const char* file) {
    return Write(section, key, value, file, /*thenDelete=*/true);
}

bool WriteProfileStringThenDelete(const char* section, const char* key, const char* value) {
    return Write(section, key, value, kWinIni, /*thenDelete=*/true);
}

void FlushProfileCache() {
    std::lock_guard<std::mutex> guard(EngineMutex());
    ProfileCache::Instance().Clear();
    HostPaths().Clear();
}

}  // namespace platform::ini
