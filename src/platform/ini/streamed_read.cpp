#include "platform/ini/streamed_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "platform/dos/ascii_case.h"
#include "platform/ini/atomic_write.h"
#include "platform/ini/block_reader.h"
#include "platform/ini/ini_document.h"
#include "platform/ini/ini_encoding.h"
#include "platform/ini/ini_text.h"
#include "platform/ini/section_header.h"

namespace platform::ini {
namespace {

struct OpenFile {
    int fd = -1;
    ~OpenFile() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

}  // namespace

std::optional<StreamedValue> ReadValueStreamed(const std::filesystem::path& host,
                                               std::string_view section, std::string_view key,
                                               std::size_t maxBlock) {
    if (RefusedLink(host) != 0) {
        return std::nullopt;  // the whole load refuses it with its reason
    }
    OpenFile file;
    file.fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    struct stat before {};
    if (file.fd < 0 || ::fstat(file.fd, &before) != 0 || !S_ISREG(before.st_mode) ||
        static_cast<std::uint64_t>(before.st_size) > IniDocument::kMaxSize) {
        return std::nullopt;
    }
    const std::string_view name = TrimBlanks(section);
    // A small file is read in one block of its own size (and one byte to see its end).
    maxBlock = std::max<std::size_t>(maxBlock, 1);
    const std::size_t block = std::clamp(static_cast<std::size_t>(before.st_size) + 1,
                                         std::min<std::size_t>(4096, maxBlock), maxBlock);
    BlockReader reader(file.fd, block);
    const TextEncoding encoding = reader.Encoding();
    if (encoding == TextEncoding::kUtf16Le || encoding == TextEncoding::kUtf16Be) {
        return std::nullopt;
    }
    // The lines held are released until the section asked for is found; from there on they are
    // kept, so that the section stands whole in Lines() when its end is found.
    std::size_t walked = 0;                        // how far the header walk has gone in Lines()
    std::size_t sectionStart = std::string::npos;  // where the section asked for begins
    std::size_t sectionEnd = std::string::npos;    // where the next header begins
    while (sectionEnd == std::string::npos && reader.Next()) {
        const std::string_view lines = reader.Lines();
        ForEachHeaderLine(
            lines.substr(walked), [&](std::size_t start, std::string_view line, HeaderSpan span) {
                const std::size_t at = walked + start;
                if (sectionStart != std::string::npos) {
                    sectionEnd = at;
                    return false;
                }
                const std::string_view header =
                    TrimBlanks(line.substr(span.first + 1, span.last - span.first - 1));
                if (dos::AsciiEqualIgnoreCase(header, name)) {
                    sectionStart = at;
                }
                return true;
            });
        walked = lines.size();
        if (sectionStart == std::string::npos) {
            reader.Release(walked);  // nothing before it is needed any more
            walked = 0;
        }
    }
    struct stat after {};
    if (reader.Failed() || ::fstat(file.fd, &after) != 0 || !SameFile(before, after)) {
        return std::nullopt;
    }
    StreamedValue result;
    if (sectionStart == std::string::npos) {
        return result;
    }
    const std::string_view lines = reader.Lines();
    const std::size_t end = sectionEnd == std::string::npos ? lines.size() : sectionEnd;
    const IniDocument doc(std::string(lines.substr(sectionStart, end - sectionStart)),
                          FileEncoding{});
    const IniDocument::Section* s = doc.FindSection(section);
    const IniDocument::Key* k = s != nullptr ? doc.FindKey(*s, key) : nullptr;
    if (k != nullptr) {
        result.found = true;
        result.value = std::string(doc.KeyValue(*k));
    }
    return result;
}

}  // namespace platform::ini
