#include "profile/section_scanner.h"

#include <functional>
#include <string>

#include "platform/dos/dos_fs.h"
#include "platform/ini/ini_paths.h"

namespace profile {
namespace {

// Hands each line of the file (its first kScannedLineLength characters) to `onLine` until
// that returns false or the file ends; the file layer ends lines at CR, LF or CR LF and the
// file at 0x1A. The file is opened read-only and closed before returning; false when it cannot
// be opened (a missing file included).
bool ScanLines(std::string_view fullPath, const std::function<bool(std::string_view)>& onLine) {
    platform::dos::TextFileReader file;
    if (!file.Open(fullPath)) {
        return false;
    }
    std::string line;
    line.reserve(platform::ini::kScannedLineLength);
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
        const auto span = platform::ini::FindSectionHeader(line);
        count += span && span->addressable ? 1 : 0;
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
        if (span && span->addressable && ++seen == n) {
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
        const auto span = platform::ini::FindSectionHeader(line);
        if (span && span->addressable) {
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
