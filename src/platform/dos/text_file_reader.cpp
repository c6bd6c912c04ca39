/*
 * Reads text line by line through a fixed buffer, ending lines at CR, LF or CR LF and the file at
 * byte 0x1A. ReadLine consumes the bytes between pos_ and end_ and calls Fill when the two meet.
 * Once ended_ is set, Fill refuses until the next Open.
 */
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/dos/dos_fs.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/host_access.h"

namespace platform::dos {
namespace {

constexpr std::size_t kBufferSize = 64 * 1024;
constexpr char kEndOfFile = 0x1A;

}  // namespace

TextFileReader::~TextFileReader() {
    Close();
}

bool TextFileReader::Open(std::string_view path) {
    Close();
    const auto host = DosToHostPath(path);
    if (!host) {
        return false;
    }
    fd_ = detail::OpenRegular(*host, O_RDONLY);
    if (fd_ < 0) {
        return false;
    }
    buffer_.resize(kBufferSize);
    ended_ = false;
    pos_ = end_ = 0;
    return true;
}

// Overwrites the buffer from its start, so call it only when pos_ equals end_; on failure both
// stay equal.
bool TextFileReader::Fill() {
    if (ended_ || fd_ < 0) {
        return false;
    }
    ssize_t n = 0;
    do {
        n = ::read(fd_, buffer_.data(), buffer_.size());
    } while (n < 0 && errno == EINTR);
    if (n <= 0) {
        ended_ = true;  // the end, or a read error, which ends the file the same way
        return false;
    }
    pos_ = 0;
    end_ = static_cast<std::size_t>(n);
    return true;
}

bool TextFileReader::ReadLine(std::string& line, std::size_t maxChars) {
    line.clear();
    // Tells a last line without a terminator from the end of the file.
    bool any = false;
    for (;;) {
        if (pos_ == end_ && !Fill()) {
            return any;
        }
        const char* begin = buffer_.data() + pos_;
        const char* end = buffer_.data() + end_;
        const char* stop = std::find_if(
            begin, end, [](char c) { return c == '\r' || c == '\n' || c == kEndOfFile; });
        if (stop != begin) {
            any = true;
            // Characters past maxChars are dropped but still consumed: with 5, "abcdefgh" gives
            // "abcde" and the next call starts at the following line.
            const std::size_t room = maxChars > line.size() ? maxChars - line.size() : 0;
            line.append(begin, std::min(static_cast<std::size_t>(stop - begin), room));
        }
        pos_ = static_cast<std::size_t>(stop - buffer_.data());
        if (stop == end) {
            continue;
        }
        const char c = *stop;
        if (c == kEndOfFile) {
            ended_ = true;
            pos_ = end_;
            return any;
        }
        ++pos_;
        if (c == '\r') {
            // A CR may be the buffer's last byte; without this refill, its LF would come back as
            // an extra empty line.
            if (pos_ == end_) {
                Fill();
            }
            if (pos_ < end_ && buffer_[pos_] == '\n') {
                ++pos_;
            }
        }
        return true;
    }
}

void TextFileReader::Close() {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    ended_ = true;
    pos_ = end_ = 0;
}

}  // namespace platform::dos
