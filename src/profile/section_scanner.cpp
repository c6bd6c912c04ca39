#include "profile/section_scanner.h"

#include <algorithm>
#include <functional>
#include <string>

#include "platform/dos/dos_fs.h"
#include "platform/ini/ini_encoding.h"
#include "platform/ini/ini_paths.h"
#include "platform/ini/ini_text.h"

namespace profile {
namespace {

// The lines of a UTF-16 file's text, cut as the file layer cuts them, from one read of the
// whole file (its bytes cannot be split into lines before they are decoded).
bool ScanDecoded(std::string_view fullPath, const std::function<bool(std::string_view)>& onLine) {
    const int mode = platform::dos::GetFileMode();
    platform::dos::SetFileMode(platform::dos::FM_READ);
    platform::dos::UntypedFile file;
    const bool opened = file.Reset(fullPath);
    std::string bytes;
    if (opened) {
        char block[65536];
        while (const std::size_t n = file.BlockRead(block, sizeof block)) {
            bytes.append(block, n);
        }
        file.Close();
    }
    platform::dos::SetFileMode(mode);
    if (!opened) {
        return false;
    }
    const platform::ini::DecodedFile decoded = platform::ini::DecodeFile(std::move(bytes));
    const std::string_view text = platform::ini::LogicalText(decoded.text);
    platform::ini::LineWalker walker(text);
    platform::ini::LineWalker::Line line;
    while (walker.Next(line)) {
        const std::size_t n = std::min(line.end - line.start, platform::ini::kScannedLineLength);
        if (!onLine(text.substr(line.start, n))) {
            break;
        }
    }
    return true;
}

// Hands each line of the file (its first kScannedLineLength characters) to `onLine` until
// that returns false or the file ends; the file layer ends lines at CR, LF or CR LF and the
// file at 0x1A. A UTF-8 mark before the first line is no part of it; a UTF-16 file's lines are
// those of its decoded text (ini_encoding.h). The file is opened read-only and closed before
// returning; false when it cannot be opened (a missing file included).
bool ScanLines(std::string_view fullPath, const std::function<bool(std::string_view)>& onLine) {
    platform::dos::TextFileReader file;
    if (!file.Open(fullPath)) {
        return false;
    }
    std::string line;
    line.reserve(platform::ini::kScannedLineLength + 3);
    // The first line with room for a mark before its examined characters.
    if (!file.ReadLine(line, platform::ini::kScannedLineLength + 3)) {
        return true;
    }
    const platform::ini::TextEncoding encoding = platform::ini::DetectEncoding(line);
    if (encoding == platform::ini::TextEncoding::kUtf16Le ||
        encoding == platform::ini::TextEncoding::kUtf16Be) {
        file.Close();
        return ScanDecoded(fullPath, onLine);
    }
    if (encoding == platform::ini::TextEncoding::kUtf8Marked) {
        line.erase(0, 3);
    }
    line.resize(std::min(line.size(), platform::ini::kScannedLineLength));
    if (!onLine(line)) {
        return true;
    }
    while (file.ReadLine(line, platform::ini::kScannedLineLength) && onLine(line)) {
    }
    return true;
}

std::string HeaderOf(std::string_view line, const platform::ini::HeaderSpan& span) {
    return std::string(line.substr(span.first, span.last - span.first + 1));
}

int Count(std::string_view fullPath) {
    int count = 0;
    ScanLines(fullPath, [&](std::string_view line) {
        count += platform::ini::FindSectionHeader(line) ? 1 : 0;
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
    ScanLines(fullPath, [&](std::string_view line) {
        const auto span = platform::ini::FindSectionHeader(line);
        if (span && ++seen == n) {
            header = HeaderOf(line, *span);
            return false;
        }
        return true;
    });
    return header;
}

std::vector<std::string> All(std::string_view fullPath) {
    std::vector<std::string> headers;
    ScanLines(fullPath, [&](std::string_view line) {
        if (const auto span = platform::ini::FindSectionHeader(line)) {
            headers.push_back(HeaderOf(line, *span));
        }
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
