// Differential libFuzzer target for the profile functions' writes. The input is a file's text
// and up to eight edits, fields parted by 0x1F: the text, then for each edit its kind ('s' set,
// 'k' delete a key, anything else delete a section), section, key and value. Three things that
// must agree are compared:
// - a batch (ApplyProfileEdits) and the same edits made one by one with
//   WritePrivateProfileString, byte for byte, in a byte file and in a UTF-16LE file;
// - the same text and edits in a byte file and in a UTF-16LE file, whose text must end the same;
// - after the writes, a fresh cache's first read of every key edited (the streamed road) and
//   the read of the file loaded whole.

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos/prefix.h"
#include "platform/ini/ini_encoding.h"
#include "platform/ini/profile.h"
#include "platform/ini/profile_batch.h"

namespace {

namespace fs = std::filesystem;
using platform::ini::ProfileEdit;
using platform::ini::ProfileStatus;

struct Setup {
    Setup() {
        platform::ini::IgnoreFileSizeSignal();
        // libFuzzer may end the process without running atexit handlers: TMPDIR keeps what
        // is left where the caller wants it.
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern =
            std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/quintell-bfuzz-XXXXXX";
        root = ::mkdtemp(pattern.data());
        ::setenv("QUINTELL_PREFIX", (root / "prefix").c_str(), 1);
        platform::dos::ResetDosState();
        windows = platform::dos::PrefixPath() / "drive_c" / "WINDOWS";
        fs::create_directories(windows);
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(Instance().root, ec);
        });
    }
    static Setup& Instance() {
        static Setup setup;
        return setup;
    }
    fs::path root;
    fs::path windows;
};

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void Put(const fs::path& p, std::string_view bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void Check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "batch_fuzz: %s\n", what);
        std::abort();
    }
}

std::vector<std::string_view> Fields(std::string_view input) {
    std::vector<std::string_view> fields;
    for (;;) {
        const std::size_t sep = input.find('\x1f');
        fields.push_back(input.substr(0, sep));
        if (sep == std::string_view::npos) {
            return fields;
        }
        input.remove_prefix(sep + 1);
    }
}

bool OneByOne(const std::vector<ProfileEdit>& edits, const std::string& file) {
    for (const ProfileEdit& e : edits) {
        const std::string section(e.section);
        const std::string keyText(e.key);
        const std::string valueText(e.value);
        const char* key = e.kind == ProfileEdit::Kind::kDeleteSection ? nullptr : keyText.c_str();
        const char* value = e.kind == ProfileEdit::Kind::kSet ? valueText.c_str() : nullptr;
        if (!platform::ini::WritePrivateProfileString(section.c_str(), key, value, file.c_str())) {
            return false;
        }
    }
    return true;
}

std::string Read(const ProfileEdit& e, const std::string& file) {
    char buffer[1024];
    const std::string section(e.section);
    const std::string key(e.key);
    const int n = platform::ini::GetPrivateProfileString(section.c_str(), key.c_str(), "\x01",
                                                         buffer, sizeof buffer, file.c_str());
    return std::string(buffer, static_cast<std::size_t>(n));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Setup& env = Setup::Instance();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    if (input.find('\0') != std::string_view::npos) {
        return 0;  // a name or value ends at a zero byte in the profile functions
    }
    const std::vector<std::string_view> f = Fields(input);
    const std::string text(f[0]);
    std::vector<ProfileEdit> edits;
    for (std::size_t i = 1; i + 3 < f.size() && edits.size() < 8; i += 4) {
        const char kind = f[i].empty() ? 's' : f[i][0];
        edits.push_back(ProfileEdit{kind == 's'   ? ProfileEdit::Kind::kSet
                                    : kind == 'k' ? ProfileEdit::Kind::kDeleteKey
                                                  : ProfileEdit::Kind::kDeleteSection,
                                    f[i + 1], f[i + 2], f[i + 3]});
    }
    if (edits.empty()) {
        return 0;
    }

    // A batch against the same edits one by one.
    Put(env.windows / "BATCH.INI", text);
    Put(env.windows / "SINGLE.INI", text);
    platform::ini::FlushProfileCache();
    const platform::ini::BatchResult batch =
        platform::ini::ApplyProfileEdits("C:\\WINDOWS\\BATCH.INI", edits);
    if (batch.status != ProfileStatus::kOk) {
        return 0;
    }
    if (OneByOne(edits, "C:\\WINDOWS\\SINGLE.INI")) {
        Check(Slurp(env.windows / "BATCH.INI") == Slurp(env.windows / "SINGLE.INI"),
              "a batch wrote other bytes than its edits one by one");
    }

    // A fresh cache's first read of each edited key against the file loaded whole.
    for (const ProfileEdit& e : edits) {
        if (e.kind == ProfileEdit::Kind::kDeleteSection) {
            continue;
        }
        platform::ini::FlushProfileCache();
        const std::string first = Read(e, "C:\\WINDOWS\\BATCH.INI");
        const std::string again = Read(e, "C:\\WINDOWS\\BATCH.INI");
        Check(first == again, "a first read differs from the read of the file loaded whole");
    }

    // The same text as a byte file and as a UTF-16 file.
    const platform::ini::TextEncoding kind = platform::ini::DetectEncoding(text);
    const std::optional<std::string> wide =
        platform::ini::EncodeFile({platform::ini::TextEncoding::kUtf16Le, {}}, text);
    if (kind != platform::ini::TextEncoding::kBytes || !wide) {
        return 0;
    }
    Put(env.windows / "WIDE.INI", *wide);
    Put(env.windows / "WIDE1.INI", *wide);
    platform::ini::FlushProfileCache();
    const platform::ini::BatchResult wideBatch =
        platform::ini::ApplyProfileEdits("C:\\WINDOWS\\WIDE.INI", edits);
    const bool wideOneByOne = OneByOne(edits, "C:\\WINDOWS\\WIDE1.INI");
    if (wideBatch.status != ProfileStatus::kOk) {
        Check(wideBatch.status != ProfileStatus::kRefused || !wideOneByOne,
              "a UTF-16 batch refused edits that one by one were written");
        return 0;  // an edit the UTF-16 file cannot spell
    }
    Check(!wideOneByOne || Slurp(env.windows / "WIDE.INI") == Slurp(env.windows / "WIDE1.INI"),
          "a UTF-16 batch wrote other bytes than its edits one by one");
    const platform::ini::DecodedFile decoded =
        platform::ini::DecodeFile(Slurp(env.windows / "WIDE.INI"));
    Check(decoded.encoding.kind == platform::ini::TextEncoding::kUtf16Le,
          "a UTF-16 file lost its encoding");
    Check(decoded.text == Slurp(env.windows / "BATCH.INI"),
          "the same edits gave another text in a UTF-16 file than in a byte file");
    return 0;
}
