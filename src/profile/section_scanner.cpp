#include "profile/section_scanner.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <functional>

#include "platform/dos_path.h"
#include "platform/ini_paths.h"

namespace profile {
namespace {

// Reads a file from its start in blocks and hands each line (its first kScannedLineLength
// characters) to `onLine` until that returns false, the file ends or a 0x1A is reached. A
// line ends at CR, LF or CR LF. The file is opened read-only and closed before returning;
// false when it cannot be opened (a missing file included).
bool ScanLines(std::string_view fullPath, const std::function<bool(std::string_view)>& onLine) {
    const auto host = platform::DosToHostPath(fullPath);
    if (!host) {
        return false;
    }
    const int fd = ::open(host->c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    static constexpr auto kStops = [] {
        std::array<bool, 256> t{};
        t['\r'] = t['\n'] = t[0x1A] = true;
        return t;
    }();

    std::string line;
    line.reserve(kScannedLineLength);
    bool pending = false;    // characters of an unfinished line were seen
    bool lfAfterCr = false;  // a CR ended the last block: an LF first in the next is its end
    std::array<char, 65536> block{};
    bool more = true;
    while (more) {
        const ssize_t got = ::read(fd, block.data(), block.size());
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;  // the end, or a failed read, ends the scan
        }
        const std::size_t n = static_cast<std::size_t>(got);
        std::size_t i = 0;
        if (lfAfterCr && block[0] == '\n') {
            i = 1;
        }
        lfAfterCr = false;
        while (i < n) {
            std::size_t j = i;
            while (j < n && !kStops[static_cast<unsigned char>(block[j])]) {
                ++j;
            }
            if (line.size() < kScannedLineLength) {
                line.append(block.data() + i, std::min(j - i, kScannedLineLength - line.size()));
            }
            pending = pending || j > i;
            if (j == n) {
                break;
            }
            const char stop = block[j];
            more = onLine(line) && stop != 0x1A;
            line.clear();
            pending = false;
            if (!more) {
                break;
            }
            if (stop == '\r') {
                if (j + 1 < n) {
                    j += block[j + 1] == '\n' ? 1 : 0;
                } else {
                    lfAfterCr = true;
                }
            }
            i = j + 1;
        }
    }
    if (more && pending) {
        onLine(line);  // a last line without a line end
    }
    ::close(fd);
    return true;
}

std::string HeaderOf(std::string_view line, const HeaderSpan& span) {
    return std::string(line.substr(span.first, span.last - span.first + 1));
}

int Count(std::string_view fullPath) {
    int count = 0;
    ScanLines(fullPath, [&](std::string_view line) {
        count += FindSectionHeader(line) ? 1 : 0;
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
        const auto span = FindSectionHeader(line);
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
        if (const auto span = FindSectionHeader(line)) {
            headers.push_back(HeaderOf(line, *span));
        }
        return true;
    });
    return headers;
}

}  // namespace

int CountSections() {
    return Count(platform::WinIniDosPath());
}
std::string GetSection(int n) {
    return Nth(platform::WinIniDosPath(), n);
}
int CountSections(std::string_view fullPath) {
    return Count(fullPath);
}
std::string GetSection(std::string_view fullPath, int n) {
    return Nth(fullPath, n);
}
std::vector<std::string> AllSectionHeaders() {
    return All(platform::WinIniDosPath());
}
std::vector<std::string> AllSectionHeaders(std::string_view fullPath) {
    return All(fullPath);
}

}  // namespace profile
