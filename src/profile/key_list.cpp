#include "profile/key_list.h"

#include <sys/stat.h>

#include <cstring>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "platform/dos/dos_path.h"
#include "platform/ini/ini_paths.h"
#include "platform/ini/profile.h"
#include "platform/ini/profile_lists.h"
#include "profile/file_encoding.h"
#include "profile/file_utils.h"

namespace profile {
namespace {

constexpr std::uint32_t kStartSize = 1024;
constexpr std::uint32_t kStep = 256;

std::unique_ptr<char[]> g_keyBuffer;
std::uint32_t g_keyBufferSize = 0;

// Which file a form of the operations reads: WIN.INI when `path` is absent.
struct Target {
    std::optional<std::string> path;
};

int ReadList(const Target& t, std::string_view section, char* buffer, std::uint32_t size) {
    const std::string name(section);
    const int n = static_cast<int>(std::min<std::uint32_t>(size, 0x7FFFFFFF));
    if (t.path) {
        return platform::ini::GetPrivateProfileString(name.c_str(), nullptr, "", buffer, n,
                                                      t.path->c_str());
    }
    return platform::ini::GetProfileString(name.c_str(), nullptr, "", buffer, n);
}

bool FileMissing(const Target& t) {
    return t.path && !FileExists(*t.path);
}

// What the size of the file the list comes from allows for the list, which bounds the growth
// of the buffer: the file's size, half as much again for a UTF-16 file, whose characters of
// two bytes can take three as UTF-8.
std::uint64_t SourceSize(const Target& t) {
    const auto host =
        platform::dos::DosToHostPath(t.path ? *t.path : platform::ini::WinIniDosPath());
    struct stat st {};
    if (!host || ::stat(host->c_str(), &st) != 0) {
        return 0;
    }
    const auto size = static_cast<std::uint64_t>(st.st_size);
    const platform::ini::TextEncoding encoding =
        FileTextEncoding(t.path ? *t.path : platform::ini::WinIniDosPath());
    return encoding == platform::ini::TextEncoding::kUtf16Le ||
                   encoding == platform::ini::TextEncoding::kUtf16Be
               ? size + size / 2
               : size;
}

bool HasKeys(const Target& t, std::string_view section) {
    char scratch[255];
    return ReadList(t, section, scratch, sizeof scratch) != 0;
}

// The size the fit test arrives at for a list of `length` bytes (names, their zeros and the
// final zero): the first of 1024, 1280, ... that holds the list and does not give the count
// size - 2.
std::uint64_t FittedSize(std::uint64_t length) {
    std::uint64_t size = kStartSize;
    if (length > size) {
        size += (length - size + kStep - 1) / kStep * kStep;
    }
    if (length == size - 1) {
        size += kStep;
    }
    return size;
}

// The length of the section's list as it is now, from one read; 0 when it cannot be read.
std::uint64_t ListLength(const Target& t, std::string_view section, std::uint64_t bound) {
    if (bound > 0x7FFFFFFF) {
        return 0;
    }
    std::unique_ptr<char[]> list(new (std::nothrow) char[bound]);
    if (!list) {
        return 0;
    }
    const int count = ReadList(t, section, list.get(), static_cast<std::uint32_t>(bound));
    return static_cast<std::uint64_t>(count) + 1;
}

// The largest free block counts as unlimited here, so the steps for little memory never
// apply; an allocation that fails ends the listing empty. The fit test starts where the
// list's length says it ends, so a long list costs a few reads instead of one per 256 bytes;
// should the file have grown meanwhile, the steps go on from there, up to what the file's
// size allows.
void Load(const Target& t, std::string_view section) {
    g_keyBuffer.reset();
    g_keyBufferSize = kStartSize;
    if (!FileMissing(t)) {
        const std::uint64_t bound = std::max<std::uint64_t>(kStartSize, SourceSize(t) + 3);
        const std::uint64_t start = FittedSize(ListLength(t, section, bound));
        if (start > 0xFFFFFFFFu - kStep) {
            g_keyBufferSize = 0;
            return;
        }
        g_keyBufferSize = static_cast<std::uint32_t>(start);
        while (true) {
            std::unique_ptr<char[]> probe(new (std::nothrow) char[g_keyBufferSize]);
            if (!probe) {
                g_keyBufferSize = 0;
                return;
            }
            const int count = ReadList(t, section, probe.get(), g_keyBufferSize);
            if (static_cast<std::int64_t>(count) !=
                    static_cast<std::int64_t>(g_keyBufferSize) - 2 ||
                g_keyBufferSize > bound || g_keyBufferSize > 0xFFFFFFFFu - kStep) {
                break;
            }
            g_keyBufferSize += kStep;
        }
    }
    g_keyBuffer.reset(new (std::nothrow) char[g_keyBufferSize]);
}

// The name at `pos` in a list of `size` bytes, never reading past it.
std::string_view NameAt(const char* list, std::size_t size, std::size_t pos) {
    if (pos >= size) {
        return {};
    }
    return std::string_view(list + pos, strnlen(list + pos, size - pos));
}

// The Nth name of a list as the walk gives it: an empty name ends the list.
std::string NthName(const char* list, std::size_t size, int count, int n) {
    if (n < 1 || count < 1 || list[0] == '\0') {
        return {};
    }
    std::size_t pos = 0;
    std::string_view name = NameAt(list, size, pos);
    for (int i = 2; i <= n; ++i) {
        if (name.empty()) {
            return {};
        }
        pos += name.size() + 1;
        name = NameAt(list, size, pos);
    }
    return std::string(name);
}

std::string Get(const Target& t, std::string_view section, int n) {
    if (FileMissing(t) || !g_keyBuffer) {
        return {};
    }
    const int count = ReadList(t, section, g_keyBuffer.get(), g_keyBufferSize);
    return NthName(g_keyBuffer.get(), g_keyBufferSize, count, n);
}

std::vector<std::string> All(const Target& t, std::string_view section) {
    // The engine's copy, when it holds the file, gives the names without reading it again.
    if (auto held = platform::ini::ProfileKeyNames(std::string(section).c_str(),
                                                   t.path ? t.path->c_str() : "WIN.INI")) {
        return std::move(*held);
    }
    std::vector<std::string> names;
    if (!HasKeys(t, section) || FileMissing(t)) {
        return names;
    }
    const std::uint64_t size = std::max<std::uint64_t>(kStartSize, SourceSize(t) + 3);
    if (size > 0x7FFFFFFF) {
        return names;
    }
    std::unique_ptr<char[]> list(new (std::nothrow) char[size]);
    if (!list) {
        return names;
    }
    const int count = ReadList(t, section, list.get(), static_cast<std::uint32_t>(size));
    if (count < 1 || list[0] == '\0') {
        return names;
    }
    for (std::size_t pos = 0;;) {
        const std::string_view name = NameAt(list.get(), size, pos);
        if (name.empty()) {
            break;
        }
        names.emplace_back(name);
        pos += name.size() + 1;
    }
    return names;
}

}  // namespace

bool SectionHasKeys(std::string_view section) {
    return HasKeys(Target{}, section);
}
bool SectionHasKeys(std::string_view fullPath, std::string_view section) {
    return HasKeys(Target{std::string(fullPath)}, section);
}

void LoadKeyList(std::string_view section) {
    Load(Target{}, section);
}
void LoadKeyList(std::string_view fullPath, std::string_view section) {
    Load(Target{std::string(fullPath)}, section);
}

std::string GetKey(std::string_view section, int n) {
    return Get(Target{}, section, n);
}
std::string GetKey(std::string_view fullPath, std::string_view section, int n) {
    return Get(Target{std::string(fullPath)}, section, n);
}

void FreeKeyList() {
    g_keyBuffer.reset();
}

std::uint32_t KeyBufferSize() {
    return g_keyBufferSize;
}
bool KeyBufferPresent() {
    return g_keyBuffer != nullptr;
}

std::vector<std::string> AllKeyNames(std::string_view section) {
    return All(Target{}, section);
}
std::vector<std::string> AllKeyNames(std::string_view fullPath, std::string_view section) {
    return All(Target{std::string(fullPath)}, section);
}

}  // namespace profile
