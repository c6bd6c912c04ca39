#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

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

}  // namespace platform::ini
