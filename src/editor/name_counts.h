#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <unordered_map>

#include "editor/view.h"
#include "profile/name_list.h"

// How many entries of a list name a name, for the cautions about a section or key that appears
// twice: blanks around a name and ASCII case do not count, and neither do the brackets of the
// section list. The list is looked over in one pass when first asked after it was filled, and
// what that found is kept, so that a click costs a lookup however long the list.
namespace editor {

class NameCounts {
  public:
    // `brackets` for the section list, whose entries are "[name]".
    explicit NameCounts(bool brackets) : brackets_(brackets) {}

    // The list was filled or emptied: the next Count looks it over again. What was counted goes
    // at once, and with it any hold on the text of the entries.
    void MarkStale();
    // The list, empty before, was just given `entries` to add in case order (ListView::AddShared):
    // they are looked over now, in their own order, which reads the text once from its start
    // rather than in the list's order; the counts keep the text alive.
    void Filled(const profile::NameList& entries);
    // How many entries of `list` name `name` (blanks around it do not count); 0 when none does.
    // The entries are read as they stand at the first call after MarkStale; until the next
    // MarkStale the list must not change.
    int Count(const ListView& list, std::string_view name);

  private:
    struct FoldedHash {
        std::size_t operator()(std::string_view name) const;
    };
    struct FoldedEqual {
        bool operator()(std::string_view a, std::string_view b) const;
    };

    void Recount(const ListView& list);

    const bool brackets_;
    bool stale_ = true;
    int counted_ = 0;  // entries of the list when it was looked over
    // In a list in case order (profile/case_order.h, as the lists are filled) the entries that are
    // their name as it stands ("[name]") and name one name stand together, found by a binary
    // search; only the others are counted here. In a list in any other order every entry is.
    bool sorted_ = false;
    // The names as views into the list's entries, which stay until the list changes.
    std::unordered_map<std::string_view, int, FoldedHash, FoldedEqual> counts_;
    std::shared_ptr<const void> owner_;  // of the text of the entries Filled was given
};

}  // namespace editor
