#include "profile/section_scanner.h"

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/dos/dos_fs.h"
#include "platform/ini/block_reader.h"
#include "platform/ini/ini_document.h"
#include "platform/ini/ini_paths.h"
#include "platform/ini/profile_lists.h"
#include "platform/ini/section_header.h"

namespace profile {
namespace {

// Hands the header lines of `text` to `onHeader`; false when that asked to stop. A header
// whose name holds a zero byte is left out: no name the profile functions take can ask for it.
bool HeadersOf(std::string_view text,
               const std::function<bool(std::string_view header)>& onHeader) {
    bool goOn = true;
    platform::ini::ForEachHeaderLine(
        text, [&](std::size_t, std::string_view line, platform::ini::HeaderSpan span) {
            if (span.addressable) {
                goOn = onHeader(line.substr(span.first, span.last - span.first + 1));
            }
            return goOn;
        });
    return goOn;
}

// The scan of an open file: block by block, the complete lines of each block examined as they
// come, so that a scan that stops early reads no further and memory stays at a block or one
// line (platform/ini/block_reader.h).
void ScanFile(platform::dos::UntypedFile& file,
              const std::function<bool(std::string_view header)>& onHeader) {
    constexpr std::size_t kBlock = std::size_t{256} * 1024;
    platform::ini::BlockReader reader(
        [&file](char* into, std::size_t count) {
            return static_cast<std::ptrdiff_t>(file.BlockRead(into, count));
        },
        kBlock);
    while (reader.Next()) {
        const std::string_view lines = reader.Lines();
        if (!HeadersOf(lines, onHeader)) {
            return;
        }
        reader.Release(lines.size());
    }
}

// Hands each header of the file, in file order, to `onHeader` until that returns false: the
// header test over lines that end at CR, LF or CR LF, of which the first kScannedLineLength
// characters are examined. The file is opened read-only (the default open mode is read-only
// meanwhile) and closed before returning; false when it cannot be opened (a missing file
// included).
bool ScanHeaders(std::string_view fullPath,
                 const std::function<bool(std::string_view header)>& onHeader) {
    const int mode = platform::dos::GetFileMode();
    platform::dos::SetFileMode(platform::dos::FM_READ);
    platform::dos::UntypedFile file;
    const bool opened = file.Reset(fullPath);
    if (opened) {
        ScanFile(file, onHeader);
        file.Close();
    }
    platform::dos::SetFileMode(mode);
    return opened;
}

int Count(std::string_view fullPath) {
    int count = 0;
    ScanHeaders(fullPath, [&](std::string_view) {
        ++count;
        return true;
    });
    return count;
}

// The headers of the file last listed one at a time, kept while the engine's copy of it stays
// the same: a listing of n sections then costs one scan, not one per section.
struct Listing {
    std::mutex mutex;
    std::string fullPath;
    platform::ini::HeaderListing held;
};

std::string Nth(std::string_view fullPath, int n) {
    std::string header;
    if (n < 1) {
        return header;
    }
    static Listing listing;
    {
        std::lock_guard<std::mutex> guard(listing.mutex);
        if (listing.fullPath != fullPath) {
            listing.fullPath = fullPath;
            listing.held = {};
        }
        if (platform::ini::RefreshSectionHeaders(listing.fullPath.c_str(), listing.held)) {
            const std::vector<std::string>& headers = listing.held.headers;
            return static_cast<std::size_t>(n) <= headers.size()
                       ? headers[static_cast<std::size_t>(n) - 1]
                       : header;
        }
    }
    // A file the engine holds no copy of (too large for it) is scanned up to its Nth header.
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

// The engine's copy answers when it holds the file, so that listing the sections and then
// reading a value reads the file once; a file it does not hold is scanned here.
NameList List(std::string_view fullPath) {
    if (auto held = platform::ini::ProfileSectionHeaderSpans(std::string(fullPath).c_str())) {
        const std::string_view text = held->doc->Bytes();
        return NameList(std::move(held->doc), text, std::move(held->headers), held->plain);
    }
    std::vector<std::string> headers;
    ScanHeaders(fullPath, [&](std::string_view h) {
        headers.emplace_back(h);
        return true;
    });
    return NameList(headers);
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
    return SectionHeaderList().Strings();
}
std::vector<std::string> AllSectionHeaders(std::string_view fullPath) {
    return SectionHeaderList(fullPath).Strings();
}
NameList SectionHeaderList() {
    return List(platform::ini::WinIniDosPath());
}
NameList SectionHeaderList(std::string_view fullPath) {
    return List(fullPath);
}

}  // namespace profile
