#pragma once

#include <string_view>
#include <vector>

#include "profile/name_list.h"

// The order of the sorted lists: ASCII letters fold to lower case, other bytes compare as
// unsigned values, and a name that begins another comes first.
namespace profile {

bool CaseLess(std::string_view a, std::string_view b);
bool CaseEqual(std::string_view a, std::string_view b);

// Puts `spans` of `text` in that order, equal names in the order given: what a stable sort by
// CaseLess gives. Beside the spans it takes 16 bytes a name, and for a long list it sorts
// numbers made of the names' first characters, each name read once to make its number, so
// that half a million names sort in about ten milliseconds.
void SortByCase(std::string_view text, std::vector<NameList::Span>& spans);

}  // namespace profile
