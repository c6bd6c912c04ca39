#include "profile/case_order.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <memory>

namespace profile {

namespace {

using Span = NameList::Span;

// Letters fold to lower case, as the system's case-insensitive compare does: '_', ']' and the
// other bytes between the two cases sort before the letters.
unsigned char Fold(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u - 'A' + 'a') : u;
}

// Below this a plain stable sort is as quick as making the keys.
constexpr std::size_t kKeyedFrom = 256;
// The characters a key can hold at most.
constexpr std::size_t kKeyChars = 16;
// Runs this short are sorted by comparison.
constexpr std::size_t kSmallRun = 48;

// Sorts numbers in place by their bytes from `shift` down, most significant first: each byte
// deals the numbers to 256 places by swaps, then each place is sorted by the next byte.
void RadixSort(std::uint64_t* first, std::uint64_t* last, int shift) {
    const auto n = static_cast<std::size_t>(last - first);
    if (n <= kSmallRun) {
        std::sort(first, last);
        return;
    }
    std::array<std::size_t, 256> count{};
    for (const std::uint64_t* p = first; p != last; ++p) {
        ++count[(*p >> shift) & 0xFF];
    }
    std::array<std::size_t, 256> next{};
    std::array<std::size_t, 256> end{};
    std::size_t at = 0;
    for (std::size_t b = 0; b < 256; ++b) {
        next[b] = at;
        at += count[b];
        end[b] = at;
    }
    for (std::size_t b = 0; b < 256; ++b) {
        while (next[b] < end[b]) {
            std::uint64_t v = first[next[b]];
            std::size_t vb = (v >> shift) & 0xFF;
            while (vb != b) {
                std::swap(v, first[next[vb]++]);
                vb = (v >> shift) & 0xFF;
            }
            first[next[b]++] = v;
        }
    }
    if (shift == 0) {
        return;
    }
    std::size_t from = 0;
    for (std::size_t b = 0; b < 256; ++b) {
        if (end[b] - from > 1) {
            RadixSort(first + from, first + end[b], shift - 8);
        }
        from = end[b];
    }
}

// The shift of the highest byte in which any number has a bit.
int KeyShift(const std::uint64_t* first, const std::uint64_t* last) {
    std::uint64_t any = 0;
    for (const std::uint64_t* p = first; p != last; ++p) {
        any |= *p;
    }
    const auto bits = static_cast<int>(std::bit_width(any));
    return bits == 0 ? 0 : (bits - 1) / 8 * 8;
}

}  // namespace

bool CaseLess(std::string_view a, std::string_view b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                        [](char x, char y) { return Fold(x) < Fold(y); });
}

bool CaseEqual(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return Fold(x) == Fold(y); });
}

// Each name becomes one number: its folded characters after the prefix all names share, as
// digits numbering the characters that occur there (0 where the name has ended, so that a name
// that begins another comes first), above its index in the bits the index needs. The
// numbers sort as the names do, equal keys in the order given; only names that agree in every
// character a key holds are compared as texts.
void SortByCase(std::string_view text, std::vector<Span>& spans) {
    const std::size_t n = spans.size();
    const auto name = [text](const Span& s) { return text.substr(s.start, s.size); };
    if (n < kKeyedFrom) {
        std::stable_sort(spans.begin(), spans.end(), [&name](const Span& a, const Span& b) {
            return CaseLess(name(a), name(b));
        });
        return;
    }

    // One pass finds the prefix all names share and the characters that follow it, as far as
    // a key reaches. Where the prefix gets shorter, the characters it gives up are those of the
    // first name; characters seen past the key's reach only make the digits wider.
    const std::string_view first = name(spans[0]);
    std::size_t common = first.size();
    // Bytes are marked as they stand and folded once afterwards.
    std::array<bool, 256> seen{};
    for (const Span& s : spans) {
        const std::string_view other = name(s);
        const std::size_t limit = std::min(common, other.size());
        std::size_t i = 0;
        while (i < limit && Fold(other[i]) == Fold(first[i])) {
            ++i;
        }
        for (std::size_t j = i; j < common; ++j) {
            seen[static_cast<unsigned char>(first[j])] = true;
        }
        common = i;
        const std::size_t end = std::min(other.size(), common + kKeyChars);
        for (std::size_t j = common; j < end; ++j) {
            seen[static_cast<unsigned char>(other[j])] = true;
        }
    }
    std::array<bool, 256> present{};
    for (std::size_t c = 0; c < seen.size(); ++c) {
        present[Fold(static_cast<char>(c))] = present[Fold(static_cast<char>(c))] || seen[c];
    }
    std::array<std::uint64_t, 256> digit{};
    std::uint64_t symbols = 1;  // digit 0: the name has ended
    for (std::size_t c = 0; c < present.size(); ++c) {
        if (present[c]) {
            digit[c] = symbols++;
        }
    }
    // The digit of each byte as it stands, its fold taken.
    std::array<std::uint64_t, 256> digitOf{};
    for (std::size_t c = 0; c < digitOf.size(); ++c) {
        digitOf[c] = digit[Fold(static_cast<char>(c))];
    }
    // Digits of whole bits, so that a key is made by shifts alone.
    // Names that are all the prefix have no digits of their own; one bit keeps the arithmetic.
    const auto digitBits = std::max(1U, static_cast<unsigned>(std::bit_width(symbols - 1)));
    const auto indexBits = static_cast<unsigned>(std::bit_width(n - 1));
    const std::size_t chars = std::min<std::size_t>(kKeyChars, (64 - indexBits) / digitBits);

    // Each number is written before it is read: no zeroing first.
    const auto order = std::make_unique_for_overwrite<std::uint64_t[]>(n);
    for (std::size_t i = 0; i < n; ++i) {
        const std::string_view other = name(spans[i]);
        std::uint64_t key = 0;
        for (std::size_t j = common; j < common + chars; ++j) {
            key = key << digitBits |
                  (j < other.size() ? digitOf[static_cast<unsigned char>(other[j])] : 0);
        }
        order[i] = key << indexBits | i;
    }
    RadixSort(order.get(), order.get() + n, KeyShift(order.get(), order.get() + n));

    const std::uint64_t indexMask = (std::uint64_t{1} << indexBits) - 1;
    const std::size_t keyed = common + chars;
    for (std::size_t low = 0; low < n;) {
        std::size_t high = low + 1;
        while (high < n && order[high] >> indexBits == order[low] >> indexBits) {
            ++high;
        }
        // Names of one key have all ended before its last character (and are equal), or all
        // reach it and may go on past it.
        if (high - low > 1 && spans[order[low] & indexMask].size >= keyed) {
            std::stable_sort(order.get() + low, order.get() + high,
                             [&](std::uint64_t a, std::uint64_t b) {
                                 return CaseLess(name(spans[a & indexMask]).substr(keyed),
                                                 name(spans[b & indexMask]).substr(keyed));
                             });
        }
        low = high;
    }

    // Each place of the order takes the span it names: loads that do not wait for one another,
    // as a walk along the cycles of the order would. Then the spans take them back in order.
    for (std::size_t i = 0; i < n; ++i) {
        const Span& s = spans[order[i] & indexMask];
        order[i] = std::uint64_t{s.start} << 32 | s.size;
    }
    for (std::size_t i = 0; i < n; ++i) {
        spans[i] =
            Span{static_cast<std::uint32_t>(order[i] >> 32), static_cast<std::uint32_t>(order[i])};
    }
}

}  // namespace profile
