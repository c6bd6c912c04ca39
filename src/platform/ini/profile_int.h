#pragma once

#include <cstdint>
#include <string_view>

// How GetPrivateProfileInt reads a value: one optional sign and the decimal digits at the start,
// taken as the 16-bit word Windows gave and read as signed; 0 when no digit comes first.
namespace platform::ini {

inline int ProfileIntOf(std::string_view value) {
    std::size_t i = 0;
    const bool negative = !value.empty() && value[0] == '-';
    if (negative || (!value.empty() && value[0] == '+')) {
        ++i;
    }
    std::uint16_t n = 0;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
        n = static_cast<std::uint16_t>(n * 10u + static_cast<unsigned>(value[i] - '0'));
    }
    if (negative) {
        n = static_cast<std::uint16_t>(0u - n);
    }
    return static_cast<std::int16_t>(n);
}

}  // namespace platform::ini
