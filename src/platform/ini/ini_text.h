#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>

#include "platform/dos/ascii_case.h"

// The text rules the profile functions and the section scanner share: where a file ends, where
// its lines end, what counts as a blank, and how names compare.
namespace platform::ini {

inline constexpr char kEndOfFile = '\x1A';

inline bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

inline std::string_view TrimBlanks(std::string_view text) {
    std::size_t b = 0;
    std::size_t e = text.size();
    while (b < e && IsBlank(text[b])) {
        ++b;
    }
    while (e > b && IsBlank(text[e - 1])) {
        --e;
    }
    return text.substr(b, e - b);
}

inline std::string_view TrimTrailingBlanks(std::string_view text) {
    std::size_t e = text.size();
    while (e > 0 && IsBlank(text[e - 1])) {
        --e;
    }
    return text.substr(0, e);
}

// A name that holds a zero byte cannot be asked for through a zero-terminated argument, so no
// list gives it; its lines stay as they are.
inline bool IsAddressableName(std::string_view name) {
    return !name.empty() && std::memchr(name.data(), '\0', name.size()) == nullptr;
}

// Joins texts into a new string (one allocation).
inline std::string Concat(std::initializer_list<std::string_view> parts) {
    std::size_t n = 0;
    for (std::string_view p : parts) {
        n += p.size();
    }
    std::string out;
    out.reserve(n);
    for (std::string_view p : parts) {
        out.append(p);
    }
    return out;
}

// The text up to the first 0x1A; nothing after it belongs to the file's contents.
inline std::string_view LogicalText(std::string_view bytes) {
    const void* eof = std::memchr(bytes.data(), kEndOfFile, bytes.size());
    if (eof == nullptr) {
        return bytes;
    }
    return bytes.substr(0, static_cast<std::size_t>(static_cast<const char*>(eof) - bytes.data()));
}

// Where the line that holds `pos` ends: the first CR or LF from `pos` on, or the end of the
// text. Eight bytes at a time where the first byte of a word is its lowest, so that a line
// costs a few steps instead of one a byte; not memchr, since the next CR may lie far behind the
// next LF, or not come at all.
inline std::size_t LineEndAt(std::string_view text, std::size_t pos) {
    if constexpr (std::endian::native == std::endian::little) {
        constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
        constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
        while (pos + 8 <= text.size()) {
            std::uint64_t word = 0;
            std::memcpy(&word, text.data() + pos, sizeof word);
            const std::uint64_t cr = word ^ (kOnes * '\r');
            const std::uint64_t lf = word ^ (kOnes * '\n');
            // A high bit for a zero byte of either; exact for the first such byte, which is
            // all that is used.
            const std::uint64_t found =
                ((cr - kOnes) & ~cr & kHighs) | ((lf - kOnes) & ~lf & kHighs);
            if (found != 0) {
                return pos + static_cast<std::size_t>(std::countr_zero(found) / 8);
            }
            pos += 8;
        }
    }
    while (pos < text.size() && text[pos] != '\r' && text[pos] != '\n') {
        ++pos;
    }
    return pos;
}

// The start of the line after the one that ends at `end` (before its line end).
inline std::size_t NextLineStart(std::string_view text, std::size_t end) {
    if (end >= text.size()) {
        return text.size();
    }
    return end + ((text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ? 2 : 1);
}

// The line end just before `pos` (the one of the line that ends there); empty at the start of
// the text or after a line without one.
inline std::string_view LineEndBefore(std::string_view text, std::size_t pos) {
    if (pos == 0) {
        return {};
    }
    if (text[pos - 1] == '\r') {
        return "\r";
    }
    if (text[pos - 1] == '\n') {
        return pos >= 2 && text[pos - 2] == '\r' ? std::string_view("\r\n") : "\n";
    }
    return {};
}

// Walks the lines of a text: a line ends at CR, at LF or at CR LF. A last line without a line
// end is a line too; an empty text has no lines.
class LineWalker {
  public:
    explicit LineWalker(std::string_view text) : text_(text) {
        nextCr_ = Find('\r');
        nextLf_ = Find('\n');
    }

    struct Line {
        std::size_t start = 0;  // first character
        std::size_t end = 0;    // one past the last character, before the line end
        std::size_t next = 0;   // start of the following line
    };

    bool Next(Line& line) {
        if (pos_ >= text_.size()) {
            return false;
        }
        if (nextCr_ < pos_) {
            nextCr_ = Find('\r');
        }
        if (nextLf_ < pos_) {
            nextLf_ = Find('\n');
        }
        line.start = pos_;
        const std::size_t stop = nextCr_ < nextLf_ ? nextCr_ : nextLf_;
        if (stop == kNone) {
            line.end = text_.size();
            line.next = text_.size();
        } else {
            line.end = stop;
            line.next = stop + 1;
            if (stop == nextCr_ && stop + 1 == nextLf_) {
                line.next = stop + 2;
            }
        }
        pos_ = line.next;
        return true;
    }

  private:
    static constexpr std::size_t kNone = static_cast<std::size_t>(-1);

    std::size_t Find(char c) const {
        const void* hit = std::memchr(text_.data() + pos_, c, text_.size() - pos_);
        return hit == nullptr
                   ? kNone
                   : static_cast<std::size_t>(static_cast<const char*>(hit) - text_.data());
    }

    std::string_view text_;
    std::size_t pos_ = 0;
    // Next CR and LF at or after pos_; refreshed only when passed, so each byte is searched
    // once.
    std::size_t nextCr_ = 0;
    std::size_t nextLf_ = 0;
};

}  // namespace platform::ini
