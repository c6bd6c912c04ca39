/*
 * Compares two parsed documents in two passes: the first walks the sections of `before` and finds
 * those removed or changed, the second walks `after` for those added. A section found on one side
 * only is listed whole, while one found on both has its keys compared by the same two passes. The
 * results hold copies of the text, so they may outlive both documents.
 */
#include "platform/ini/ini_diff.h"

#include <string_view>
#include <unordered_map>

#include "platform/dos/ascii_case.h"

namespace platform::ini {
namespace {

using Keys = std::vector<const IniDocument::Key*>;

// The keys the profile functions read in a section: the first of each name, in file order.
Keys ReadKeys(const IniDocument& doc, const IniDocument::Section& s,
              std::unordered_map<std::string, const IniDocument::Key*>* byName) {
    Keys keys;
    std::unordered_map<std::string, const IniDocument::Key*> local;
    // A caller's map must come in empty, since a name already in it would be left out of the list.
    auto& names = byName != nullptr ? *byName : local;
    for (const IniDocument::Key& k : doc.BodyOf(s).keys) {
        // emplace fails for a name already seen, so of "Size=1" and "SIZE=2" only the first is
        // kept. The pointer stays good because the document keeps its bodies.
        if (names.emplace(dos::AsciiUpperCopy(doc.KeyName(k)), &k).second) {
            keys.push_back(&k);
        }
    }
    return keys;
}

// The sections the profile functions read: the first of each name, in file order.
std::vector<const IniDocument::Section*> ReadSections(const IniDocument& doc) {
    std::vector<const IniDocument::Section*> out;
    for (const IniDocument::Section& s : doc.Sections()) {
        // FindSection gives the first section of a name, so a later duplicate compares unequal by
        // address and is dropped.
        if (doc.FindSection(doc.SectionName(s)) == &s) {
            out.push_back(&s);
        }
    }
    return out;
}

// Expects kAdded or kRemoved, which decides the side that gets the values. A section without keys
// still gives an entry.
SectionDifference Whole(const IniDocument& doc, const IniDocument::Section& s, Change change) {
    SectionDifference d{change, std::string(doc.SectionName(s)), {}};
    for (const IniDocument::Key* k : ReadKeys(doc, s, nullptr)) {
        KeyDifference key{change, std::string(doc.KeyName(*k)), {}, {}};
        (change == Change::kAdded ? key.after : key.before) = doc.KeyValue(*k);
        d.keys.push_back(std::move(key));
    }
    return d;
}

// The keys that differ between two sections of the same name.
std::vector<KeyDifference> DiffKeys(const IniDocument& before, const IniDocument::Section& a,
                                    const IniDocument& after, const IniDocument::Section& b) {
    std::unordered_map<std::string, const IniDocument::Key*> afterByName;
    const Keys afterKeys = ReadKeys(after, b, &afterByName);
    std::unordered_map<std::string, const IniDocument::Key*> beforeByName;
    std::vector<KeyDifference> out;
    // This call also fills beforeByName, which the loop for added keys below relies on.
    for (const IniDocument::Key* k : ReadKeys(before, a, &beforeByName)) {
        const auto it = afterByName.find(dos::AsciiUpperCopy(before.KeyName(*k)));
        const std::string_view value = before.KeyValue(*k);
        if (it == afterByName.end()) {
            // "Size=1" against "SIZE=2" is one change, from 1 to 2, under the name "Size".
            out.push_back(
                {Change::kRemoved, std::string(before.KeyName(*k)), std::string(value), {}});
        } else if (after.KeyValue(*it->second) != value) {
            out.push_back({Change::kChanged, std::string(before.KeyName(*k)), std::string(value),
                           std::string(after.KeyValue(*it->second))});
        }
    }
    for (const IniDocument::Key* k : afterKeys) {
        if (!beforeByName.contains(dos::AsciiUpperCopy(after.KeyName(*k)))) {
            out.push_back({Change::kAdded,
                           std::string(after.KeyName(*k)),
                           {},
                           std::string(after.KeyValue(*k))});
        }
    }
    return out;
}

}  // namespace

std::vector<SectionDifference> DiffDocuments(const IniDocument& before, const IniDocument& after) {
    std::vector<SectionDifference> out;
    for (const IniDocument::Section* s : ReadSections(before)) {
        const IniDocument::Section* other = after.FindSection(before.SectionName(*s));
        if (other == nullptr) {
            out.push_back(Whole(before, *s, Change::kRemoved));
            continue;
        }
        std::vector<KeyDifference> keys = DiffKeys(before, *s, after, *other);
        // Without this test, sections that read the same would be listed as changed.
        if (!keys.empty()) {
            out.push_back({Change::kChanged, std::string(before.SectionName(*s)), std::move(keys)});
        }
    }
    for (const IniDocument::Section* s : ReadSections(after)) {
        if (before.FindSection(after.SectionName(*s)) == nullptr) {
            out.push_back(Whole(after, *s, Change::kAdded));
        }
    }
    return out;
}

}  // namespace platform::ini
