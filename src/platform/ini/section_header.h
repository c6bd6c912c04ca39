#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

#include "platform/ini/ini_text.h"
#include "platform/ini/line_limit.h"

// The one test of whether a line is a section header, shared by the profile functions and the
// program's own section scanner, so that every header the scanner lists can be addressed by
// its name.
namespace platform::ini {

inline constexpr std::size_t kScannedLineLength = kMaxLineLength;

// Where a header stands in a line: first = the first "[", last = the last "]". A header whose
// name holds a zero byte cannot be asked for through a zero-terminated name: it still ends the
// section before it, but no list shows it (`addressable` is false).
struct HeaderSpan {
    std::size_t first = 0;
    std::size_t last = 0;
    bool addressable = true;
};

// The header test, applied to the first kScannedLineLength characters of `line`: no ";" at
// the start, a "[" with only spaces before it, a last "]" after it and something in between.
std::optional<HeaderSpan> FindSectionHeader(std::string_view line);

// A section as the lists show it ("[name]", a header line's text), without its brackets: a
// last "]" and a first "[" are each taken off on their own, so that a lone "[" gives the empty
// name and a name without brackets stays as it is. Blanks inside stay.
inline std::string_view StripSectionBrackets(std::string_view listed) {
    if (!listed.empty() && listed.back() == ']') {
        listed.remove_suffix(1);
    }
    if (!listed.empty() && listed.front() == '[') {
        listed.remove_prefix(1);
    }
    return listed;
}

// Every header line of `text` (lines end at CR, LF or CR LF), in order:
// `onHeader(start, line, span)` gets the line's start in `text`, the line without its line end
// and the header's span in it, and returns false to stop. Only lines whose first non-blank
// character is "[" can be headers, so the walk goes from one "[" to the next and never looks
// at the other lines one by one.
template <typename OnHeader>
void ForEachHeaderLine(std::string_view text, OnHeader&& onHeader) {
    std::size_t pos = 0;
    while (pos < text.size()) {
        const void* hit = std::memchr(text.data() + pos, '[', text.size() - pos);
        if (hit == nullptr) {
            return;
        }
        const auto open = static_cast<std::size_t>(static_cast<const char*>(hit) - text.data());
        std::size_t start = open;
        while (start > 0 && (text[start - 1] == ' ' || text[start - 1] == '\t')) {
            --start;
        }
        if (start > 0 && text[start - 1] != '\r' && text[start - 1] != '\n') {
            pos = open + 1;  // something else stands before it on its line
            continue;
        }
        const std::size_t end = LineEndAt(text, open);
        const std::string_view line = text.substr(start, end - start);
        if (const auto span = FindSectionHeader(line)) {
            if (!onHeader(start, line, *span)) {
                return;
            }
        }
        pos = end;
    }
}

}  // namespace platform::ini
