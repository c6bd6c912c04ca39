#pragma once

#include <algorithm>
#include <string>
#include <string_view>

// Case rules of DOS names: only the ASCII letters change or compare alike; every other byte,
// UTF-8 sequences included, stays as it is.
namespace platform::dos {

inline char AsciiUpper(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}
inline char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
}

inline std::string AsciiUpperCopy(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), AsciiUpper);
    return out;
}

inline std::string AsciiLowerCopy(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), AsciiLower);
    return out;
}

inline bool AsciiEqualIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return AsciiUpper(x) == AsciiUpper(y);
           });
}

// Orders names as the lists show them: without regard to case, then by bytes.
inline bool AsciiLessIgnoreCase(std::string_view a, std::string_view b) {
    const auto key = [](char c) { return static_cast<unsigned char>(AsciiUpper(c)); };
    const bool less = std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                                   [&](char x, char y) { return key(x) < key(y); });
    if (less || AsciiUpperCopy(a) != AsciiUpperCopy(b)) {
        return less;
    }
    return a < b;
}

}  // namespace platform::dos
