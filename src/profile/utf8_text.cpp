/*
 * Decides whether bytes are strict UTF-8 and shortens text to a byte limit. CutText ties the two
 * together: text that fits is returned whole, and longer text goes through IsUtf8 first, since the
 * backward step in CutUtf8 is meant for valid sequences. No state is kept between calls.
 */
#include "profile/utf8_text.h"

namespace profile {

bool IsUtf8(std::string_view bytes) {
    std::size_t i = 0;
    const std::size_t n = bytes.size();
    auto at = [&](std::size_t k) { return static_cast<unsigned char>(bytes[k]); };
    auto continuation = [&](std::size_t k) { return k < n && (at(k) & 0xC0) == 0x80; };
    while (i < n) {
        const unsigned char b = at(i);
        if (b < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        unsigned char low = 0x80;  // the range of the second byte
        unsigned char high = 0xBF;
        if (b >= 0xC2 && b <= 0xDF) {
            length = 2;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 3;
            low = b == 0xE0 ? 0xA0 : 0x80;   // no overlong form
            high = b == 0xED ? 0x9F : 0xBF;  // no surrogate
        } else if (b >= 0xF0 && b <= 0xF4) {
            length = 4;
            low = b == 0xF0 ? 0x90 : 0x80;   // no overlong form
            high = b == 0xF4 ? 0x8F : 0xBF;  // nothing past U+10FFFF
        } else {
            return false;
        }
        // The second byte has a range that depends on the lead: E0 80 is refused here because 80
        // lies below A0. A text that ends right after a lead byte fails too.
        if (i + 1 >= n || at(i + 1) < low || at(i + 1) > high) {
            return false;
        }
        for (std::size_t k = i + 2; k < i + length; ++k) {
            if (!continuation(k)) {
                return false;
            }
        }
        i += length;
    }
    return true;
}

std::string_view CutUtf8(std::string_view bytes, std::size_t capacity) {
    if (bytes.size() <= capacity) {
        return bytes;
    }
    // The text is longer than capacity, so the byte at this index exists. With 61 C3 A9 and
    // capacity 2, end moves from 2 to 1 and just 61 is kept.
    std::size_t end = capacity;
    // Step back over continuation bytes to the start of the sequence the cut falls in.
    while (end > 0 && (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80) {
        --end;
    }
    return bytes.substr(0, end);
}

std::string CutText(std::string_view bytes, std::size_t capacity) {
    if (bytes.size() <= capacity) {
        return std::string(bytes);
    }
    if (IsUtf8(bytes)) {
        return std::string(CutUtf8(bytes, capacity));
    }
    return std::string(bytes.substr(0, capacity));
}

}  // namespace profile
