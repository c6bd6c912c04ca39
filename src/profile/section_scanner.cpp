#include "profile/section_scanner.h"

#include <functional>
#include <optional>
#include <string>

#include "platform/dos/dos_fs.h"
#include "platform/ini/ini_encoding.h"
#include "platform/ini/ini_paths.h"
#include "platform/ini/ini_text.h"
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
// line. A UTF-8 mark is skipped; a UTF-16 file is read whole and its decoded text scanned
// (ini_encoding.h). Nothing from the first 0x1A on is read.
void ScanFile(platform::dos::UntypedFile& file,
              const std::function<bool(std::string_view header)>& onHeader) {
    constexpr std::size_t kBlock = std::size_t{256} * 1024;
    std::string buffer;
    std::size_t filled = 0;
    const auto readBlock = [&] {
        buffer.resize(filled + kBlock);
        const std::size_t n = file.BlockRead(buffer.data() + filled, kBlock);
        filled += n;
        buffer.resize(filled);
        return n > 0;
    };
    bool more = readBlock();
    while (more && filled < 3) {
        more = readBlock();  // enough bytes to tell the encoding
    }
    const platform::ini::TextEncoding encoding = platform::ini::DetectEncoding(buffer);
    if (encoding == platform::ini::TextEncoding::kUtf16Le ||
        encoding == platform::ini::TextEncoding::kUtf16Be) {
        while (readBlock()) {
        }
        const std::string text = platform::ini::DecodeFile(std::move(buffer)).text;
        HeadersOf(platform::ini::LogicalText(text), onHeader);
        return;
    }
    if (encoding == platform::ini::TextEncoding::kUtf8Marked) {
        buffer.erase(0, 3);
        filled -= 3;
    }
    std::size_t scanned = 0;  // where the part not yet searched for 0x1A begins
    while (true) {
        const std::string_view logical =
            platform::ini::LogicalText(std::string_view(buffer).substr(scanned));
        const bool ended = !more || scanned + logical.size() < filled;
        const std::size_t end = scanned + logical.size();
        // Complete lines only, unless the text ends here: a line may go on in the next block.
        std::size_t cut = end;
        if (!ended) {
            // What was kept from the last block holds no line end.
            const std::size_t lastEnd =
                std::string_view(buffer).substr(scanned, end - scanned).find_last_of("\r\n");
            cut = lastEnd == std::string_view::npos ? 0 : scanned + lastEnd + 1;
        }
        if (!HeadersOf(std::string_view(buffer).substr(0, cut), onHeader) || ended) {
            return;
        }
        buffer.erase(0, cut);
        filled -= cut;
        scanned = filled;
        more = readBlock();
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

// The engine's copy answers when it holds the file, so that listing the sections and then
// reading a value reads the file once; a file it does not hold is scanned here.
std::vector<std::string> All(std::string_view fullPath) {
    if (auto held = platform::ini::ProfileSectionHeaders(std::string(fullPath).c_str())) {
        return std::move(*held);
    }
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
