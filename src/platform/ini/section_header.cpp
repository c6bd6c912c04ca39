#include <cstring>

#include "platform/ini/section_header.h"

namespace platform::ini {

std::optional<HeaderSpan> FindSectionHeader(std::string_view line) {
    line = line.substr(0, std::min(line.size(), kScannedLineLength));
    if (line.empty() || line.front() == ';') {
        return std::nullopt;
    }
    const std::size_t first = line.find('[');
    const std::size_t last = line.rfind(']');
    if (first == std::string_view::npos || last == std::string_view::npos) {
        return std::nullopt;
    }
    if (last < first || last == first + 1) {
        return std::nullopt;
    }
    for (std::size_t i = 0; i < first; ++i) {
        if (line[i] != ' ') {
            return std::nullopt;
        }
    }
    const bool addressable = std::memchr(line.data() + first, '\0', last - first) == nullptr;
    return HeaderSpan{first, last, addressable};
}

}  // namespace platform::ini
