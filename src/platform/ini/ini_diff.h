#pragma once

#include <string>
#include <vector>

#include "platform/ini/ini_document.h"

// The differences between two documents as the profile functions read them: sections and keys,
// not lines. Names compare without regard to ASCII case and the blanks around them, a section
// or key after the first of its name is not read and does not count, and values compare byte
// for byte as they are read (without the blanks around them). Two documents without
// differences give every read the same answer; comments, blank lines, the order of lines and
// the spelling of a name's case may still differ.
namespace platform::ini {

enum class Change { kAdded, kRemoved, kChanged };

struct KeyDifference {
    Change change = Change::kChanged;
    std::string name;    // as `before` spells it, or `after` for an added key
    std::string before;  // the value in `before` (empty when added)
    std::string after;   // the value in `after` (empty when removed)
};

struct SectionDifference {
    Change change = Change::kChanged;
    std::string name;  // as `before` spells it, or `after` for an added section
    // Every key of an added or removed section (each added or removed), or the keys that
    // differ in a changed one.
    std::vector<KeyDifference> keys;
};

// Sections in the order of `before`, the added ones after them in the order of `after`; keys
// in a section the same way. Empty when the two read the same.
std::vector<SectionDifference> DiffDocuments(const IniDocument& before, const IniDocument& after);

}  // namespace platform::ini
