/*
 * Searches a document in file order and converts between names and positions. FindNext and
 * ForEachHit both run Walk, which passes each hit to a callback and stops when that returns false.
 * Walk leaves out repeated sections and keys, so positions given to it may point at such entries
 * or past the end. To go on from a hit, a caller passes PositionAfter's result to FindNext.
 */
#include "platform/ini/ini_find.h"

#include <algorithm>
#include <string>
#include <unordered_set>

#include "platform/dos/ascii_case.h"

namespace platform::ini {
namespace {

// A section is read by the profile functions only when it is the first of its name.
bool IsRead(const IniDocument& doc, const IniDocument::Section& s) {
    // Compares addresses, not names, so `s` must be an element of doc.Sections() itself; a copy
    // would never match.
    return doc.FindSection(doc.SectionName(s)) == &s;
}

// Calls `hit` for every hit at `from` or after it until it returns false; false then.
template <typename Hit>
bool Walk(const IniDocument& doc, std::string_view pattern, FindScope scope, FindPosition from,
          Hit&& hit) {
    const auto& sections = doc.Sections();
    for (std::size_t i = from.section; i < sections.size(); ++i) {
        const IniDocument::Section& s = sections[i];
        if (!IsRead(doc, s)) {
            continue;
        }
        // Only the section the search starts in can be entered at a key; later ones start at their
        // header, even when the starting section itself is skipped as a repeat.
        const bool fromHeader = i != from.section || from.key == FindPosition::kHeader;
        if (fromHeader && scope.sections && ContainsIgnoringCase(doc.SectionName(s), pattern) &&
            !hit(FindHit{{i, FindPosition::kHeader}, FindHit::Field::kSection})) {
            return false;
        }
        if (!scope.keys && !scope.values) {
            continue;
        }
        const std::size_t first = fromHeader ? 0 : from.key;
        const auto& keys = doc.BodyOf(s).keys;
        // Names before `first` still hide their later namesakes. A small section is searched
        // for them directly; a set would cost more than the search.
        constexpr std::size_t kSmall = 16;
        std::unordered_set<std::string> seen;
        // Starts at 0 even when `first` is greater: with keys A, B, a and a start at 2, the last
        // one must still be recognised as a repeat of the first.
        for (std::size_t k = 0; k < keys.size(); ++k) {
            const std::string_view name = doc.KeyName(keys[k]);
            bool later = false;
            // With 16 keys this makes at most 120 comparisons and allocates no strings.
            if (keys.size() <= kSmall) {
                for (std::size_t j = 0; j < k && !later; ++j) {
                    later = dos::AsciiEqualIgnoreCase(doc.KeyName(keys[j]), name);
                }
            } else {
                // The insertion has to come before the `k < first` test, or names ahead of the
                // start would be missing from the set.
                later = !seen.insert(dos::AsciiUpperCopy(name)).second;
            }
            if (later || k < first) {
                continue;
            }
            // A key line gives at most one hit: when the name matches, the value is not tried.
            // With scope.keys off, a matching name does not keep the value from being reported.
            if (scope.keys && ContainsIgnoringCase(name, pattern)) {
                if (!hit(FindHit{{i, k}, FindHit::Field::kKey})) {
                    return false;
                }
            } else if (scope.values && ContainsIgnoringCase(doc.KeyValue(keys[k]), pattern)) {
                if (!hit(FindHit{{i, k}, FindHit::Field::kValue})) {
                    return false;
                }
            }
        }
    }
    return true;
}

}  // namespace

bool ContainsIgnoringCase(std::string_view text, std::string_view pattern) {
    // Needed for an empty text: std::search would return text.begin(), which equals text.end()
    // there and would read as not found.
    if (pattern.empty()) {
        return true;
    }
    const auto equal = [](char a, char b) { return dos::AsciiUpper(a) == dos::AsciiUpper(b); };
    return std::search(text.begin(), text.end(), pattern.begin(), pattern.end(), equal) !=
           text.end();
}

std::optional<FindHit> FindNext(const IniDocument& doc, std::string_view pattern, FindScope scope,
                                FindPosition from) {
    std::optional<FindHit> found;
    Walk(doc, pattern, scope, from, [&](const FindHit& h) {
        found = h;
        // Ends the walk at the first hit.
        return false;
    });
    return found;
}

void ForEachHit(const IniDocument& doc, std::string_view pattern, FindScope scope,
                const std::function<bool(const FindHit&)>& hit) {
    Walk(doc, pattern, scope, FindPosition{}, hit);
}

FindPosition PositionAfter(const IniDocument& doc, FindPosition at) {
    if (at.section >= doc.Sections().size()) {
        return at;
    }
    const std::size_t next = at.key == FindPosition::kHeader ? 0 : at.key + 1;
    // In a section of three keys, key 2 leads to the next section's header, as does the header of
    // a section without keys. After the last section the result lies one past the end, where Walk
    // finds nothing.
    if (next < doc.BodyOf(doc.Sections()[at.section]).keys.size()) {
        return FindPosition{at.section, next};
    }
    return FindPosition{at.section + 1, FindPosition::kHeader};
}

std::optional<FindPosition> PositionOf(const IniDocument& doc, std::string_view section,
                                       std::string_view key) {
    const IniDocument::Section* s = doc.FindSection(section);
    if (s == nullptr) {
        return std::nullopt;
    }
    // Relies on FindSection pointing into the array that Sections() returns; the key index below
    // needs the same of FindKey and the body's keys.
    const auto index = static_cast<std::size_t>(s - doc.Sections().data());
    if (key.empty()) {
        return FindPosition{index, FindPosition::kHeader};
    }
    const IniDocument::Key* k = doc.FindKey(*s, key);
    if (k == nullptr) {
        return std::nullopt;
    }
    return FindPosition{index, static_cast<std::size_t>(k - doc.BodyOf(*s).keys.data())};
}

}  // namespace platform::ini
