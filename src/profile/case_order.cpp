#include "profile/case_order.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <future>
#include <string>
#include <utility>
#include <vector>

#include "platform/ini/huge_pages.h"
#include "platform/ini/quiet_thread.h"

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
// From this many names on their keys are made in two halves at once.
constexpr std::size_t kTwoHalvesFrom = 65536;
// Names a plan of the keys is made from; any name that does not fit it makes it again from all.
constexpr std::size_t kSampled = 4096;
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

// How the names become numbers: the folded characters after the prefix all names share, as
// digits numbering the characters that occur there (0 where the name has ended, so that a
// name that begins another comes first), `chars` of them above the index of the name.
struct Keys {
    std::size_t common = 0;
    std::size_t chars = 0;
    unsigned digitBits = 1;
    unsigned indexBits = 0;
    std::array<std::uint64_t, 256> digitOf{};  // of each byte as it stands, its fold taken
    std::string prefix;                        // folded
};

// Plans the keys from every `step`th name: the prefix they share, the longest of them and the
// characters that follow the prefix, as far as a key reaches. Where the prefix gets shorter,
// the characters it gives up are those of the first name; characters seen past the key's
// reach only make the digits wider.
Keys PlanKeys(std::string_view text, const std::vector<Span>& spans, std::size_t step,
              unsigned indexBits) {
    const auto name = [text](const Span& s) { return text.substr(s.start, s.size); };
    const std::string_view first = name(spans[0]);
    std::size_t common = first.size();
    std::size_t longest = 0;
    // Bytes are marked as they stand and folded once afterwards.
    std::array<bool, 256> seen{};
    for (std::size_t k = 0; k < spans.size(); k += step) {
        if (step == 1 && k + kAhead < spans.size()) {
            __builtin_prefetch(text.data() + spans[k + kAhead].start);
        }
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
    Keys keys;
    keys.common = common;
    keys.indexBits = indexBits;
    for (std::size_t c = 0; c < keys.digitOf.size(); ++c) {
        keys.digitOf[c] = digit[Fold(static_cast<char>(c))];
    }
    keys.prefix.resize(common);
    for (std::size_t i = 0; i < common; ++i) {
        keys.prefix[i] = static_cast<char>(Fold(first[i]));
    }
    // Digits of whole bits, so that a key is made by shifts alone, and no more of them than
    // the longest name has characters past the prefix.
    // Names that are all the prefix have no digits of their own; one bit keeps the arithmetic.
    keys.digitBits = std::max(1U, static_cast<unsigned>(std::bit_width(symbols - 1)));
    keys.chars =
        std::min<std::size_t>({kKeyChars, (64 - indexBits) / keys.digitBits, longest - common});
    return keys;
}

// Writes the number of each name into `order`; false when a name does not fit a plan made
// from a sample: it does not begin with the prefix, or a character of its key was not seen.
bool MakeKeysOf(std::string_view text, const std::vector<Span>& spans, const Keys& keys,
                std::uint64_t* order, std::size_t from, std::size_t to) {
    const std::size_t n = to;
    for (std::size_t i = from; i < n; ++i) {
        bool fits = true;
        if (i + kAhead < n) {
            __builtin_prefetch(text.data() + spans[i + kAhead].start);
        }
        const std::string_view other = text.substr(spans[i].start, spans[i].size);
        if (other.size() < keys.common) {
            return false;
        }
        for (std::size_t j = 0; j < keys.common; ++j) {
            fits = fits && static_cast<char>(Fold(other[j])) == keys.prefix[j];
        }
        std::uint64_t key = 0;
        for (std::size_t j = keys.common; j < keys.common + keys.chars; ++j) {
            const std::uint64_t d =
                j < other.size() ? keys.digitOf[static_cast<unsigned char>(other[j])] : 0;
            fits = fits && (d != 0 || j >= other.size());
            key = key << keys.digitBits | d;
        }
        if (!fits) {
            return false;
        }
        order[i] = key << keys.indexBits | i;
    }
    return true;
}

// MakeKeysOf for all names; a long list in two halves at once, the later on a thread of its
// own (platform/ini/quiet_thread.h).
bool MakeKeys(std::string_view text, const std::vector<Span>& spans, const Keys& keys,
              std::uint64_t* order) {
    const std::size_t n = spans.size();
    const std::size_t half = n >= kTwoHalvesFrom ? n / 2 : n;
    bool laterFits = true;
    const auto later = [&] { laterFits = MakeKeysOf(text, spans, keys, order, half, n); };
    std::future<void> helper;
    if (half < n) {
        helper = platform::ini::StartQuietly(later);
    }
    const bool earlierFits = MakeKeysOf(text, spans, keys, order, 0, half);
    if (half < n) {
        if (helper.valid()) {
            helper.get();
        } else {
            later();
        }
    }
    return earlierFits && laterFits;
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
    const auto indexBits = static_cast<unsigned>(std::bit_width(n - 1));

    // The plan is made from a sample of the names, so that they are read once more only when
    // one of them does not fit it, and then from all of them.
    const auto room = platform::ini::MakeLargeArray<std::uint64_t>(2 * n);
    std::uint64_t* order = room.get();
    Keys keys = PlanKeys(text, spans, std::max<std::size_t>(1, n / kSampled), indexBits);
    if (!MakeKeys(text, spans, keys, order)) {
        keys = PlanKeys(text, spans, 1, indexBits);
        MakeKeys(text, spans, keys, order);
    }
    const std::size_t keyed = keys.common + keys.chars;
    order = RadixSort(order, room.get() + n, n, indexBits);

    const std::uint64_t indexMask = (std::uint64_t{1} << indexBits) - 1;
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
