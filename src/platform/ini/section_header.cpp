#include "platform/ini/section_header.h"

#include <cstring>

namespace platform::ini {

std::optional<HeaderSpan> FindSectionHeader(std::string_view line) {
    line = line.substr(0, std::min(line.size(), kScannedLineLength));
    // Only spaces before the "[": a key line is told at its first character, before the search
    // for the last "]" that would run through a long value.
    const std::size_t first = line.find_first_not_of(' ');
    if (first == std::string_view::npos || line[first] != '[') {
        return std::nullopt;
    }
    const std::size_t last = line.rfind(']');
    if (last == std::string_view::npos || last < first || last == first + 1) {
        return std::nullopt;
    }
    // A short name is looked over byte by byte, quicker than a call.
    constexpr std::size_t kShort = 32;
    bool addressable = true;
    if (last - first <= kShort) {
        for (std::size_t i = first; i < last; ++i) {
            addressable = addressable && line[i] != '\0';
        }
    } else {
        addressable = std::memchr(line.data() + first, '\0', last - first) == nullptr;
    }
    return HeaderSpan{first, last, addressable};
}

}  // namespace platform::ini
