#include "profile/case_order.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/ini/huge_pages.h"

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
// Bits of a number taken by one pass of the sort: 2048 places, whose counts stay in the
// nearest caches.
constexpr unsigned kPassBits = 11;
constexpr std::size_t kPlaces = std::size_t{1} << kPassBits;
// Names looked at ahead of the one read, so that the walks along the names wait less for
// memory: they lie far apart in a large file.
constexpr std::size_t kAhead = 16;

// Sorts the `n` numbers of `from` by their bits from `low` up, stably: one pass of kPassBits
// bits at a time from the lowest, each dealing the numbers in their order to their places in
// `to`, after which the two swap. The counts of every pass are taken in one read; a pass in
// whose bits all numbers agree would move nothing and is skipped. Returns where the numbers
// end up, `from` or `to`.
std::uint64_t* RadixSort(std::uint64_t* from, std::uint64_t* to, std::size_t n, unsigned low) {
    const unsigned passes = low >= 64 ? 0 : (64 - low + kPassBits - 1) / kPassBits;
    std::vector<std::array<std::uint32_t, kPlaces>> counts(passes);
    for (std::size_t i = 0; i < n; ++i) {
        const std::uint64_t v = from[i] >> low;
        for (unsigned p = 0; p < passes; ++p) {
            ++counts[p][(v >> (p * kPassBits)) & (kPlaces - 1)];
        }
    }
    for (unsigned p = 0; p < passes; ++p) {
        std::array<std::uint32_t, kPlaces>& next = counts[p];
        if (std::find(next.begin(), next.end(), n) != next.end()) {
            continue;
        }
        std::uint32_t at = 0;
        for (std::uint32_t& c : next) {
            at += std::exchange(c, at);
        }
        const unsigned shift = low + p * kPassBits;
        for (std::size_t i = 0; i < n; ++i) {
            const std::uint64_t v = from[i];
            to[next[(v >> shift) & (kPlaces - 1)]++] = v;
        }
        std::swap(from, to);
    }
    return from;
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
// that begins another comes first), above its index in the bits the index needs. A stable sort
// of the digits alone leaves equal keys in the order given; only names that agree in every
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
    const auto ahead = [&](std::size_t i) {
        if (i + kAhead < n) {
            __builtin_prefetch(text.data() + spans[i + kAhead].start);
        }
    };

    // One pass finds the prefix all names share, the longest name and the characters that
    // follow the prefix, as far as a key reaches. Where the prefix gets shorter, the
    // characters it gives up are those of the first name; characters seen past the key's
    // reach only make the digits wider.
    const std::string_view first = name(spans[0]);
    std::size_t common = first.size();
    std::size_t longest = 0;
    // Bytes are marked as they stand and folded once afterwards.
    std::array<bool, 256> seen{};
    for (std::size_t k = 0; k < n; ++k) {
        ahead(k);
        const std::string_view other = name(spans[k]);
        longest = std::max(longest, other.size());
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
    // Digits of whole bits, so that a key is made by shifts alone, and no more of them than
    // the longest name has characters past the prefix.
    // Names that are all the prefix have no digits of their own; one bit keeps the arithmetic.
    const auto digitBits = std::max(1U, static_cast<unsigned>(std::bit_width(symbols - 1)));
    const auto indexBits = static_cast<unsigned>(std::bit_width(n - 1));
    const std::size_t chars =
        std::min<std::size_t>({kKeyChars, (64 - indexBits) / digitBits, longest - common});

    // The numbers, and as much room again for the sort to deal them to. Each number is
    // written before it is read: no zeroing first.
    const auto room = platform::ini::MakeLargeArray<std::uint64_t>(2 * n);
    std::uint64_t* order = room.get();
    for (std::size_t i = 0; i < n; ++i) {
        ahead(i);
        const std::string_view other = name(spans[i]);
        std::uint64_t key = 0;
        for (std::size_t j = common; j < common + chars; ++j) {
            key = key << digitBits |
                  (j < other.size() ? digitOf[static_cast<unsigned char>(other[j])] : 0);
        }
        order[i] = key << indexBits | i;
    }
    order = RadixSort(order, room.get() + n, n, indexBits);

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
            std::stable_sort(order + low, order + high, [&](std::uint64_t a, std::uint64_t b) {
                return CaseLess(name(spans[a & indexMask]).substr(keyed),
                                name(spans[b & indexMask]).substr(keyed));
            });
        }
        low = high;
    }

    // Each place of the order takes the span it names: loads that do not wait for one another,
    // as a walk along the cycles of the order would, and are asked for ahead. Then the spans
    // take them back in order.
    for (std::size_t i = 0; i < n; ++i) {
        if (i + kAhead < n) {
            __builtin_prefetch(&spans[order[i + kAhead] & indexMask]);
        }
        const Span& s = spans[order[i] & indexMask];
        order[i] = std::uint64_t{s.start} << 32 | s.size;
    }
    for (std::size_t i = 0; i < n; ++i) {
        spans[i] =
            Span{static_cast<std::uint32_t>(order[i] >> 32), static_cast<std::uint32_t>(order[i])};
    }
}

}  // namespace profile
