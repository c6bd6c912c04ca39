#include "platform/ini/block_reader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <future>
#include <limits>
#include <utility>

#include "platform/ini/huge_pages.h"
#include "platform/ini/ini_text.h"
#include "platform/ini/quiet_thread.h"
#include "platform/ini/uninitialised_fill.h"

namespace platform::ini {
namespace {

int ReadError() {
    return errno != 0 ? errno : EIO;
}

// From this size on, a whole read from the start of a file is made in two halves at once: the
// pages each half fills are faulted in and copied alongside the other's.
constexpr std::size_t kTwoHalvesFrom = std::size_t{4} << 20;

// Reads `count` bytes at `at`; false when the file gave fewer or a read failed.
bool ReadAt(int fd, char* into, std::size_t count, std::size_t at) {
    std::size_t got = 0;
    while (got < count) {
        const ssize_t n = ::pread(fd, into + got, count - got, static_cast<off_t>(at + got));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        got += static_cast<std::size_t>(n);
    }
    return true;
}

// The first `count` bytes of the file, the later half read by a thread of its own; true when
// all were read, and the file's offset is then `count`. False leaves the offset where it was,
// at the start, for a read from there.
bool ReadHalves(int fd, char* into, std::size_t count) {
    const std::size_t half = count / 2;
    bool laterRead = false;
    const auto later = [&] { laterRead = ReadAt(fd, into + half, count - half, half); };
    std::future<void> helper;
    try {
        helper = StartQuietly(later);
    } catch (...) {
        helper = {};  // no room to start it: the read is made here
    }
    const bool earlierRead = ReadAt(fd, into, half, 0);
    if (helper.valid()) {
        helper.get();
    } else {
        later();
    }
    return earlierRead && laterRead &&
           ::lseek(fd, static_cast<off_t>(count), SEEK_SET) == static_cast<off_t>(count);
}

}  // namespace

BlockReader::BlockReader(Source source, std::size_t block)
    : source_(std::move(source)), block_(std::max<std::size_t>(block, 1)) {}

BlockReader::BlockReader(int fd, std::size_t block)
    : BlockReader(
          [fd](char* into, std::size_t count) -> std::ptrdiff_t {
              while (true) {
                  const ssize_t n = ::read(fd, into, count);
                  if (n >= 0 || errno != EINTR) {
                      return n;
                  }
              }
          },
          block) {
    fd_ = fd;
}

void BlockReader::ReadBlock() {
    const std::size_t old = buffer_.size();
    buffer_.resize(old + block_);
    const std::ptrdiff_t n = source_(buffer_.data() + old, block_);
    if (n < 0) {
        error_ = ReadError();
    }
    buffer_.resize(old + static_cast<std::size_t>(n > 0 ? n : 0));
    atEnd_ = n <= 0;
}

TextEncoding BlockReader::Encoding() {
    if (!probed_) {
        probed_ = true;
        do {
            ReadBlock();
        } while (!atEnd_ && buffer_.size() < 3);
        encoding_ = DetectEncoding(buffer_);
        if (encoding_ == TextEncoding::kUtf8Marked) {
            buffer_.erase(0, 3);
        }
    }
    return encoding_;
}

bool BlockReader::Next() {
    if (ended_) {
        return false;
    }
    const TextEncoding encoding = Encoding();
    if (delivered_) {
        ReadBlock();
    }
    delivered_ = true;
    if (encoding == TextEncoding::kUtf16Le || encoding == TextEncoding::kUtf16Be) {
        // Its lines cannot be told before the units are decoded; a read that fails ends the
        // text where it stopped.
        if (!atEnd_) {
            ReadAll(block_, std::numeric_limits<std::size_t>::max(), buffer_);
        }
        buffer_ = DecodeFile(std::move(buffer_)).text;
        buffer_.resize(LogicalText(buffer_).size());
        ended_ = true;
        complete_ = fresh_ = buffer_.size();
        return true;
    }
    FindLines();
    return true;
}

void BlockReader::FindLines() {
    const std::string_view held(buffer_);
    if (const void* eof = std::memchr(held.data() + fresh_, kEndOfFile, held.size() - fresh_)) {
        buffer_.resize(static_cast<std::size_t>(static_cast<const char*>(eof) - held.data()));
        ended_ = true;
    }
    ended_ = ended_ || atEnd_;
    if (ended_) {
        complete_ = fresh_ = buffer_.size();
        return;
    }
    // A CR that ends the block may be the first half of a CR LF: its line waits for the next
    // byte. The byte before the fresh ones is looked at again for such a CR.
    std::size_t end = buffer_.size();
    if (end > 0 && buffer_[end - 1] == '\r') {
        --end;
    }
    const std::size_t from = std::max(complete_, fresh_ > 0 ? fresh_ - 1 : 0);
    if (from < end) {
        if (const std::size_t last = held.substr(from, end - from).find_last_of("\r\n");
            last != std::string_view::npos) {
            complete_ = from + last + 1;
        }
    }
    fresh_ = buffer_.size();
}

void BlockReader::Release(std::size_t count) {
    count = std::min(count, complete_);
    buffer_.erase(0, count);
    complete_ -= count;
    fresh_ -= count;
}

bool BlockReader::ReadAll(std::size_t expected, std::size_t limit, std::string& bytes) {
    const std::size_t start = bytes.size();
    bytes.reserve(start + expected + 1);
    AdviseHugePages(bytes.data(), bytes.capacity());
    int error = 0;
    bool ended = false;
    // A large file not yet read from is read in two halves first.
    bool halves = fd_ >= 0 && start == 0 && !probed_ && expected >= kTwoHalvesFrom &&
                  ::lseek(fd_, 0, SEEK_CUR) == 0;
    // The room is filled until the file ends; the first room holds the size the status gave and
    // one byte more, to see the end without growing.
    const auto fill = [&](char* into, std::size_t room) {
        std::size_t got = 0;
        if (halves) {
            halves = false;
            if (ReadHalves(fd_, into, expected)) {
                got = expected;
            } else if (::lseek(fd_, 0, SEEK_SET) != 0) {
                error = ReadError();
                ended = true;
                return got;
            }
        }
        while (got < room) {
            const std::ptrdiff_t n = source_(into + got, room - got);
            if (n <= 0) {
                error = n < 0 ? ReadError() : 0;
                ended = true;
                break;
            }
            got += static_cast<std::size_t>(n);
        }
        return got;
    };
    for (std::size_t room = expected + 1; !ended; room = block_) {
        AppendFilled(bytes, room, fill);  // a file may have grown since its status
        if (error == 0 && bytes.size() - start > limit) {
            error = EFBIG;
            break;
        }
    }
    atEnd_ = true;
    if (error != 0) {
        error_ = error;
    }
    return error == 0;
}

}  // namespace platform::ini
