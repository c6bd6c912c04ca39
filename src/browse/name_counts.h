#pragma once

#include <QObject>
#include <string_view>
#include <unordered_map>

namespace app {
class DropDownList;
}

// How many entries of a list name a name, for the cautions about a section or key that appears
// twice: blanks around a name and ASCII case do not count, and neither do the brackets of the
// section list. The list is looked over in one pass when first asked after it changed, and what
// that found is kept, so that a click costs a lookup however long the list.
namespace browse {

class NameCounts : public QObject {
    Q_OBJECT

  public:
    // Counts the entries of `list` as the names they stand for; `brackets` for the section
    // list. The counts belong to the list and go with it.
    NameCounts(app::DropDownList& list, bool brackets);

    // How many entries name `name` (blanks around it do not count); 0 when none does.
    int Count(std::string_view name);

  private:
    struct FoldedHash {
        std::size_t operator()(std::string_view name) const;
    };
    struct FoldedEqual {
        bool operator()(std::string_view a, std::string_view b) const;
    };

    void Recount();

    app::DropDownList& list_;
    const bool brackets_;
    bool stale_ = true;
    // In a list in case-insensitive order (DropDownList::Add) the entries that are their name
    // as it stands ("[name]") and name one name stand together, found by a binary search;
    // only the others are counted here. In a list in any other order every entry is.
    bool sorted_ = false;
    // The names as views into the list's entries: any change of the list marks them stale
    // before they could be used again.
    std::unordered_map<std::string_view, int, FoldedHash, FoldedEqual> counts_;
};

// How many entries of `list` name `name`, from the counts kept with the list (made on its first
// use, with the `brackets` given then).
int CountNamed(app::DropDownList& list, std::string_view name, bool brackets);

}  // namespace browse
