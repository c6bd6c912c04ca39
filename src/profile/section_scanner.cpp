#include "profile/section_scanner.h"

#include <functional>
#include <optional>
#include <string>

#include "platform/dos/dos_fs.h"
#include "platform/ini/ini_encoding.h"
#include "platform/ini/ini_paths.h"
#include "platform/ini/ini_text.h"
#include "platform/ini/section_header.h"

namespace profile {
namespace {

// The file's text as the profile functions see it: a UTF-8 mark skipped, a UTF-16 file
// decoded (ini_encoding.h), nothing from the first 0x1A on. The file is opened read-only (the
// default open mode is read-only meanwhile) and closed before returning; nothing when it
// cannot be opened or read (a missing file included).
std::optional<std::string> ReadText(std::string_view fullPath) {
    const int mode = platform::dos::GetFileMode();
    platform::dos::SetFileMode(platform::dos::FM_READ);
    platform::dos::UntypedFile file;
    std::optional<std::string> bytes;
    if (file.Reset(fullPath)) {
        // Read into the string itself, growing it should the file have grown meanwhile.
        bytes.emplace();
        const auto size = file.FileSize();
        bytes->resize(size && *size > 0 ? static_cast<std::size_t>(*size) + 1 : 65536);
        std::size_t got = 0;
        while (const std::size_t n = file.BlockRead(bytes->data() + got, bytes->size() - got)) {
            got += n;
            if (got == bytes->size()) {
                bytes->resize(bytes->size() * 2);
            }
        }
        bytes->resize(got);
        file.Close();
    }
    platform::dos::SetFileMode(mode);
    if (!bytes) {
        return std::nullopt;
    }
    std::string text = platform::ini::DecodeFile(std::move(*bytes)).text;
    text.resize(platform::ini::LogicalText(text).size());
    return text;
}

// Hands each header of the file, in file order, to `onHeader` until that returns false: the
// header test over lines that end at CR, LF or CR LF, of which the first kScannedLineLength
// characters are examined. False when the file cannot be read.
bool ScanHeaders(std::string_view fullPath,
                 const std::function<bool(std::string_view header)>& onHeader) {
    const std::optional<std::string> text = ReadText(fullPath);
    if (!text) {
        return false;
    }
    platform::ini::ForEachHeaderLine(
        *text, [&](std::size_t, std::string_view line, platform::ini::HeaderSpan span) {
            return onHeader(line.substr(span.first, span.last - span.first + 1));
        });
    return true;
}

int Count(std::string_view fullPath) {
    int count = 0;
    ScanHeaders(fullPath, [&](std::string_view) {
        ++count;
        return true;
    });
    return count;
}

std::string Nth(std::string_view fullPath, int n) {
    std::string header;
    if (n < 1) {
        return header;
    }
    int seen = 0;
    // The lines after the Nth header would change nothing, so the scan stops there.
    ScanHeaders(fullPath, [&](std::string_view h) {
        if (++seen == n) {
            header = std::string(h);
            return false;
        }
        return true;
    });
    return header;
}

std::vector<std::string> All(std::string_view fullPath) {
    std::vector<std::string> headers;
    ScanHeaders(fullPath, [&](std::string_view h) {
        headers.emplace_back(h);
        return true;
    });
    return headers;
}

}  // namespace

int CountSections() {
    return Count(platform::ini::WinIniDosPath());
}
std::string GetSection(int n) {
    return Nth(platform::ini::WinIniDosPath(), n);
}
int CountSections(std::string_view fullPath) {
    return Count(fullPath);
}
std::string GetSection(std::string_view fullPath, int n) {
    return Nth(fullPath, n);
}
std::vector<std::string> AllSectionHeaders() {
    return All(platform::ini::WinIniDosPath());
}
std::vector<std::string> AllSectionHeaders(std::string_view fullPath) {
    return All(fullPath);
}

}  // namespace profile
