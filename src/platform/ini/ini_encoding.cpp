/*
 * Turns the bytes of an .INI file into text and back, keeping what is needed to rebuild the file.
 * DecodeFile picks the kind from the first bytes, drops the mark and, for UTF-16, converts the
 * units to UTF-8 and sets an odd last byte aside. EncodeFile takes the FileEncoding that decoding
 * gave and joins mark, text and trailer again. DecodeUtf16 and EncodeUtf16 mirror each other, so a
 * change in one needs its counterpart in the other.
 */
#include "platform/ini/ini_encoding.h"

#include <cstdint>

namespace platform::ini {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

bool IsHigh(std::uint32_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool IsLow(std::uint32_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

// The lead byte tells the length and each further byte carries six bits: 0x20AC gives E2 82 AC.
// Surrogates are not refused here, which is what lets lone halves through.
void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// `unit` must fit in 16 bits; higher bits would be lost in the casts.
void AppendUnit(std::string& out, std::uint32_t unit, bool bigEndian) {
    const char hi = static_cast<char>(unit >> 8);
    const char lo = static_cast<char>(unit & 0xFF);
    out += bigEndian ? hi : lo;
    out += bigEndian ? lo : hi;
}

std::string DecodeUtf16(std::string_view units, bool bigEndian) {
    std::string out;
    // An estimate, not a bound: ASCII text needs half the size of its units, and text that needs
    // more makes the string grow.
    out.reserve(units.size() / 2 + units.size() / 8);
    const auto unitAt = [&](std::size_t i) {
        const auto a = static_cast<unsigned char>(units[i]);
        const auto b = static_cast<unsigned char>(units[i + 1]);
        return bigEndian ? (std::uint32_t{a} << 8 | b) : (std::uint32_t{b} << 8 | a);
    };
    // Stops before an odd last byte, which DecodeFile keeps as the trailer.
    for (std::size_t i = 0; i + 1 < units.size(); i += 2) {
        const std::uint32_t u = unitAt(i);
        // A high surrogate counts as half of a pair only when a whole unit follows and that unit
        // is a low one; the size check keeps unitAt(i + 2) within the text.
        if (IsHigh(u) && i + 3 < units.size() && IsLow(unitAt(i + 2))) {
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The extra step of `i` then
            // passes the low half.
            AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (unitAt(i + 2) - 0xDC00));
            i += 2;
        } else {
            AppendUtf8(out, u);  // a lone surrogate too: three bytes, as WTF-8 has it
        }
    }
    return out;
}

// The next code point of `text` at `i` (advanced past it), or nothing for a byte that starts
// no well-formed sequence. Surrogates are allowed (they stand for lone halves).
std::optional<std::uint32_t> NextCodePoint(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char b0 = byte(i);
    if (b0 < 0x80) {
        ++i;
        return b0;
    }
    std::size_t n = 0;
    std::uint32_t cp = 0;
    std::uint32_t min = 0;
    // C0 and C1 are left out because they could only start overlong forms of ASCII; 80 to BF are
    // continuation bytes and start nothing.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        n = 1, cp = b0 & 0x1F, min = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        n = 2, cp = b0 & 0x0F, min = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        n = 3, cp = b0 & 0x07, min = 0x10000;
    } else {
        return std::nullopt;
    }
    // The last continuation byte is at i + n, so that index must lie inside the text.
    if (i + n >= text.size()) {
        return std::nullopt;
    }
    for (std::size_t k = 1; k <= n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            return std::nullopt;
        }
        cp = cp << 6 | (byte(i + k) & 0x3F);
    }
    // Refuses overlong forms, such as E0 80 80, which yields 0 where three bytes need at least
    // 0x800, and values past the Unicode range, which a lead byte of F4 can still reach.
    if (cp < min || cp > 0x10FFFF) {
        return std::nullopt;
    }
    // `i` moves only on success; after a failure it still points at the offending byte.
    i += n + 1;
    return cp;
}

std::optional<std::string> EncodeUtf16(std::string_view text, bool bigEndian) {
    std::string out;
    // Enough for any text: one UTF-8 byte becomes at most two bytes, and a sequence of four
    // becomes four.
    out.reserve(text.size() * 2);
    bool afterHigh = false;  // the last code point was a lone high surrogate
    for (std::size_t i = 0; i < text.size();) {
        const auto cp = NextCodePoint(text, i);
        // ED A0 BD ED B8 80 spells D83D and DE00 separately. Written out they would form a pair,
        // which decodes to the four bytes of 0x1F600 instead, so the text is refused.
        if (!cp || (afterHigh && IsLow(*cp))) {
            return std::nullopt;
        }
        afterHigh = IsHigh(*cp);
        if (*cp >= 0x10000) {
            // The inverse of the sum in DecodeUtf16: 0x1F600 less 0x10000 is 0xF600, whose upper
            // bits give D83D and whose low ten bits give DE00.
            AppendUnit(out, 0xD800 + ((*cp - 0x10000) >> 10), bigEndian);
            AppendUnit(out, 0xDC00 + ((*cp - 0x10000) & 0x3FF), bigEndian);
        } else {
            AppendUnit(out, *cp, bigEndian);
        }
    }
    return out;
}

}  // namespace

TextEncoding DetectEncoding(std::string_view fileBytes) {
    // The marks differ in their first byte, so the order of the tests does not matter. An empty
    // file or one with a cut-off mark falls through to kBytes.
    if (fileBytes.starts_with(kUtf16LeMark)) {
        return TextEncoding::kUtf16Le;
    }
    if (fileBytes.starts_with(kUtf16BeMark)) {
        return TextEncoding::kUtf16Be;
    }
    if (fileBytes.starts_with(kUtf8Mark)) {
        return TextEncoding::kUtf8Marked;
    }
    return TextEncoding::kBytes;
}

DecodedFile DecodeFile(std::string fileBytes) {
    DecodedFile d;
    d.encoding.kind = DetectEncoding(fileBytes);
    switch (d.encoding.kind) {
        case TextEncoding::kBytes:
            d.text = std::move(fileBytes);
            break;
        case TextEncoding::kUtf8Marked:
            fileBytes.erase(0, kUtf8Mark.size());
            d.text = std::move(fileBytes);
            break;
        case TextEncoding::kUtf16Le:
        case TextEncoding::kUtf16Be: {
            // `units` looks into fileBytes, which therefore must not be moved from in this branch.
            const std::string_view units = std::string_view(fileBytes).substr(2);
            d.text = DecodeUtf16(units, d.encoding.kind == TextEncoding::kUtf16Be);
            // After the mark, 41 00 42 gives the text "A" and the trailer 42.
            if (units.size() % 2 != 0) {
                d.encoding.trailer = std::string(units.substr(units.size() - 1));
            }
            break;
        }
    }
    return d;
}

std::optional<std::string> EncodeFile(const FileEncoding& encoding, std::string_view text) {
    switch (encoding.kind) {
        case TextEncoding::kBytes:
            return std::string(text);
        case TextEncoding::kUtf8Marked: {
            std::string out;
            out.reserve(kUtf8Mark.size() + text.size());
            out.append(kUtf8Mark).append(text);
            return out;
        }
        case TextEncoding::kUtf16Le:
        case TextEncoding::kUtf16Be: {
            const bool bigEndian = encoding.kind == TextEncoding::kUtf16Be;
            auto units = EncodeUtf16(text, bigEndian);
            if (!units) {
                return std::nullopt;
            }
            std::string out(bigEndian ? kUtf16BeMark : kUtf16LeMark);
            out.reserve(out.size() + units->size() + encoding.trailer.size());
            out.append(*units).append(encoding.trailer);
            return out;
        }
    }
    return std::nullopt;
}

}  // namespace platform::ini
