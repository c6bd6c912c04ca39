// libFuzzer target for the profile functions. The input is written as a file; every section and
// key is read; one write derived from the input is made, and its outcome checked: a refused or
// failed write leaves the bytes as they were, a successful one reads back (cached and after a
// flush) and keeps every byte outside the lines it changed, a line break in a name or value is
// refused, and no file but the target is left in the directory.

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/prefix.h"
#include "platform/ini/ini_document.h"
#include "platform/ini/profile.h"
#include "platform/ini/streamed_read.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kFile = "C:\\WINDOWS\\FUZZ.INI";

struct Setup;
Setup& Env();

struct Setup {
    Setup() {
        platform::ini::IgnoreFileSizeSignal();
        // libFuzzer may end the process without running atexit handlers: TMPDIR keeps what
        // is left where the caller wants it.
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern =
            std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/quintell-fuzz-XXXXXX";
        root = ::mkdtemp(pattern.data());
        ::setenv("QUINTELL_PREFIX", (root / "prefix").c_str(), 1);
        platform::dos::ResetDosState();
        windows = platform::dos::PrefixPath() / "drive_c" / "WINDOWS";
        fs::create_directories(windows);
        target = windows / "FUZZ.INI";
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(Env().root, ec);
        });
    }
    fs::path root;
    fs::path windows;
    fs::path target;
};

Setup& Env() {
    static Setup setup;
    return setup;
}

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "profile_fuzz: %s\n", what);
        std::abort();
    }
}

std::vector<std::string> Split(const char* list, int n) {
    std::vector<std::string> names;
    for (int i = 0; i < n;) {
        const std::size_t len = std::strlen(list + i);
        names.emplace_back(list + i, len);
        i += static_cast<int>(len) + 1;
    }
    return names;
}

// Reads every key of every section the key lists name (sections from the input's own header
// lines, up to a few), so that every parse and lookup path runs.
void ReadEverything(std::string_view input) {
    static char buffer[70000];
    std::size_t pos = 0;
    int sections = 0;
    while (pos < input.size() && sections < 16) {
        const std::size_t open = input.find('[', pos);
        if (open == std::string_view::npos) {
            break;
        }
        const std::size_t close = input.find_first_of("]\r\n", open);
        if (close == std::string_view::npos) {
            break;
        }
        const std::string section(input.substr(open + 1, close - open - 1));
        pos = close + 1;
        ++sections;
        const int n = platform::ini::GetPrivateProfileString(section.c_str(), nullptr, "", buffer,
                                                             sizeof buffer, kFile);
        for (const std::string& key : Split(buffer, n)) {
            char value[256];
            platform::ini::GetPrivateProfileString(section.c_str(), key.c_str(), "d", value,
                                                   sizeof value, kFile);
            platform::ini::GetPrivateProfileInt(section.c_str(), key.c_str(), 0, kFile);
        }
    }
}

// A first read streams the file: for every section and key of the input, and one key that is
// not there, the stream must answer as the whole document does, with blocks small enough that
// lines and sections fall across them.
void CompareStreamed(std::string_view input, const fs::path& target, std::size_t block) {
    const platform::ini::IniDocument doc{std::string(input)};
    if (doc.Encoding().IsUtf16()) {
        return;  // read whole, never streamed
    }
    int asked = 0;
    for (const auto& s : doc.Sections()) {
        const std::string section(doc.SectionName(s));
        if (section.find('\0') != std::string::npos || ++asked > 16) {
            continue;
        }
        std::vector<std::string> keys{"\x01none"};
        for (const auto& k : doc.BodyOf(s).keys) {
            if (keys.size() < 16 && doc.KeyName(k).find('\0') == std::string_view::npos) {
                keys.emplace_back(doc.KeyName(k));
            }
        }
        const auto* first = doc.FindSection(section);
        for (const std::string& key : keys) {
            const auto* k = first != nullptr ? doc.FindKey(*first, key) : nullptr;
            const auto streamed = platform::ini::ReadValueStreamed(target, section, key, block);
            Check(streamed.has_value(), "a streamed read of a byte file gave up");
            Check(streamed->found == (k != nullptr), "a streamed read found another key");
            Check(k == nullptr || streamed->value == doc.KeyValue(*k),
                  "a streamed read gave another value");
        }
    }
}

bool HasLineBreak(std::string_view s) {
    return s.find_first_of("\r\n") != std::string_view::npos;
}

std::string Read(const char* section, const char* key) {
    static char buffer[70000];
    platform::ini::GetPrivateProfileString(section, key, "\x01missing", buffer, sizeof buffer,
                                           kFile);
    return buffer;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Setup& env = Env();
    // The last up to 64 bytes choose the write: op, then section, key and value split at 0x1F.
    const std::size_t tail = std::min<std::size_t>(size, 64);
    const std::string_view input(reinterpret_cast<const char*>(data), size - tail);
    std::string_view command(reinterpret_cast<const char*>(data) + size - tail, tail);
    { std::ofstream(env.target, std::ios::binary | std::ios::trunc) << input; }
    platform::ini::FlushProfileCache();
    CompareStreamed(input, env.target, 1 + (size > 0 ? data[0] % 97 : 0));
    ReadEverything(input);

    const int op = command.empty() ? 0 : static_cast<unsigned char>(command[0]) % 3;
    if (!command.empty()) {
        command.remove_prefix(1);
    }
    std::string parts[3];
    for (int i = 0; i < 3; ++i) {
        const std::size_t cut = command.find('\x1F');
        parts[i] = std::string(command.substr(0, cut));
        command = cut == std::string_view::npos ? std::string_view() : command.substr(cut + 1);
        // The zero-terminated interface sees a name up to its first zero.
        parts[i].resize(std::strlen(parts[i].c_str()));
    }
    const std::string& section = parts[0];
    const std::string& key = parts[1];
    const std::string& value = parts[2];

    const std::string before = Slurp(env.target);
    bool ok = false;
    if (op == 0) {
        ok = platform::ini::WritePrivateProfileString(section.c_str(), key.c_str(), value.c_str(),
                                                      kFile);
        if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value)) {
            Check(!ok, "a line break in a name or value was written");
        }
    } else if (op == 1) {
        ok = platform::ini::WritePrivateProfileString(section.c_str(), key.c_str(), nullptr, kFile);
    } else {
        ok = platform::ini::WritePrivateProfileString(section.c_str(), nullptr, nullptr, kFile);
    }
    const std::string after = Slurp(env.target);
    if (!ok) {
        Check(after == before, "a failed write changed the file");
    } else {
        // One run of bytes replaced by another: the common head and tail hold every byte
        // outside the lines the change touched, and those must cover all but the changed lines.
        std::size_t head = 0;
        while (head < before.size() && head < after.size() && before[head] == after[head]) {
            ++head;
        }
        std::size_t tailLen = 0;
        while (tailLen < before.size() - head && tailLen < after.size() - head &&
               before[before.size() - 1 - tailLen] == after[after.size() - 1 - tailLen]) {
            ++tailLen;
        }
        const std::string_view removed(before.data() + head, before.size() - head - tailLen);
        const std::string_view added(after.data() + head, after.size() - head - tailLen);
        if (op == 0) {
            // A value replaced within its line, or lines inserted: no line end goes.
            Check(removed.find_first_of("\r\n") == std::string_view::npos,
                  "a set value changed bytes of other lines");
            const std::string cached = Read(section.c_str(), key.c_str());
            platform::ini::FlushProfileCache();
            const std::string flushed = Read(section.c_str(), key.c_str());
            Check(cached == value, "a written value does not read back from memory");
            Check(flushed == value, "a written value does not read back from the file");
        } else {
            // A deletion only takes bytes away.
            std::size_t i = 0;
            for (std::size_t j = 0; j < before.size() && i < after.size(); ++j) {
                i += before[j] == after[i] ? 1 : 0;
            }
            Check(i == after.size(), "a deletion added bytes");
            if (op == 1) {
                Check(Read(section.c_str(), key.c_str()) == "\x01missing",
                      "a deleted key still reads");
            }
        }
    }
    std::size_t entries = 0;
    for (const auto& e : fs::directory_iterator(env.windows)) {
        (void)e;
        ++entries;
    }
    Check(entries == 1, "a file other than the target was left behind");
    return 0;
}
