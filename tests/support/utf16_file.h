#pragma once

#include <string>
#include <string_view>

// The bytes of a UTF-16LE file as Windows programs write it: the byte order mark, then each
// code unit low byte first.
inline std::string Utf16Le(std::u16string_view units) {
    std::string out = "\xFF\xFE";
    for (char16_t u : units) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>(u >> 8);
    }
    return out;
}
