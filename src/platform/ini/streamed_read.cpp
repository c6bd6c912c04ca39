#include "platform/ini/streamed_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/dos/ascii_case.h"
#include "platform/ini/atomic_write.h"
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

// Appends up to `block` bytes; false at the end of the file or on an error (`failed`).
bool ReadBlock(int fd, std::size_t block, std::string& buffer, bool& failed) {
    const std::size_t old = buffer.size();
    buffer.resize(old + block);
    while (true) {
        const ssize_t n = ::read(fd, buffer.data() + old, block);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        failed = n < 0;
        buffer.resize(old + static_cast<std::size_t>(n > 0 ? n : 0));
        return n > 0;
    }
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
    std::string buffer;      // the lines not yet walked, or from before the section found on
    std::size_t walked = 0;  // how far the header walk has gone in `buffer`
    std::size_t sectionStart = std::string::npos;  // where the section asked for begins
    std::size_t sectionEnd = std::string::npos;    // where the next header begins
    bool failed = false;
    // A small file is read in one block of its own size (and one byte to see its end).
    maxBlock = std::max<std::size_t>(maxBlock, 1);
    const std::size_t block = std::clamp(static_cast<std::size_t>(before.st_size) + 1,
                                         std::min<std::size_t>(4096, maxBlock), maxBlock);
    bool more = ReadBlock(file.fd, block, buffer, failed);
    while (more && buffer.size() < 3) {
        more = ReadBlock(file.fd, block, buffer, failed);
    }
    const TextEncoding encoding = DetectEncoding(buffer);
    if (encoding == TextEncoding::kUtf16Le || encoding == TextEncoding::kUtf16Be) {
        return std::nullopt;
    }
    if (encoding == TextEncoding::kUtf8Marked) {
        buffer.erase(0, 3);
    }
    bool ended = false;     // the text ends within `buffer` (end of file or a 0x1A)
    std::size_t fresh = 0;  // where the bytes not yet searched begin
    std::size_t cut = 0;    // the end of the complete lines in `buffer`
    while (true) {
        if (const auto eof = std::string_view(buffer).find(kEndOfFile, fresh);
            eof != std::string_view::npos) {
            buffer.resize(eof);
            ended = true;
        }
        ended = ended || !more;
        if (ended) {
            cut = buffer.size();
        } else if (const auto last = std::string_view(buffer).substr(fresh).find_last_of("\r\n");
                   last != std::string_view::npos) {
            cut = fresh + last + 1;  // a line may go on in the next block
        }
        fresh = buffer.size();
        ForEachHeaderLine(std::string_view(buffer).substr(walked, cut - walked),
                          [&](std::size_t start, std::string_view line, HeaderSpan span) {
                              const std::size_t at = walked + start;
                              if (sectionStart != std::string::npos) {
                                  sectionEnd = at;
                                  return false;
                              }
                              const std::string_view header = TrimBlanks(
                                  line.substr(span.first + 1, span.last - span.first - 1));
                              if (dos::AsciiEqualIgnoreCase(header, name)) {
                                  sectionStart = at;
                              }
                              return true;
                          });
        walked = cut;
        if (sectionEnd != std::string::npos || ended) {
            break;
        }
        if (sectionStart == std::string::npos) {
            buffer.erase(0, cut);  // nothing before the cut is needed any more
            fresh -= cut;
            walked = 0;
            cut = 0;
        }
        more = ReadBlock(file.fd, block, buffer, failed);
    }
    struct stat after {};
    if (failed || ::fstat(file.fd, &after) != 0 || !SameFile(before, after)) {
        return std::nullopt;
    }
    StreamedValue result;
    if (sectionStart == std::string::npos) {
        return result;
    }
    const std::size_t end = sectionEnd == std::string::npos ? buffer.size() : sectionEnd;
    const IniDocument doc(buffer.substr(sectionStart, end - sectionStart), FileEncoding{});
    const IniDocument::Section* s = doc.FindSection(section);
    const IniDocument::Key* k = s != nullptr ? doc.FindKey(*s, key) : nullptr;
    if (k != nullptr) {
        result.found = true;
        result.value = std::string(doc.KeyValue(*k));
    }
    return result;
}

}  // namespace platform::ini
