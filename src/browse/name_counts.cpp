/*
 * Answers how many entries of a list stand for a given name, without walking the list on each
 * question. Changes signalled by the list's model only set a flag; the next question rebuilds a
 * hash map and notes whether the list is in order. In an ordered list the answer is the map's
 * count plus a run found by binary search, otherwise the map's count alone. The counting object
 * hangs on the list as a child, where later calls find it again.
 */
#include "browse/name_counts.h"

#include <QAbstractItemModel>

#include "app/drop_down_list.h"
#include "platform/dos/ascii_case.h"
#include "platform/ini/ini_text.h"

namespace browse {
namespace {

// Only a to z change. The cast keeps bytes above 127 from becoming negative values.
unsigned char Fold(char c) {
    const auto u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') ? static_cast<unsigned char>(u - 'a' + 'A') : u;
}

// The name an entry stands for: without the section list's brackets and the blanks around it.
std::string_view NameOf(std::string_view entry, bool brackets) {
    if (brackets) {
        if (!entry.empty() && entry.back() == ']') {
            entry.remove_suffix(1);
        }
        if (!entry.empty() && entry.front() == '[') {
            entry.remove_prefix(1);
        }
    }
    return platform::ini::TrimBlanks(entry);
}

// Whether the entry is its name as it stands: "[name]" in the section list, "name" otherwise.
bool Plain(std::string_view entry, std::string_view name, bool brackets) {
    // The name must be a view into this entry, since the pointers are compared. "[ Ab ]" has 6
    // characters and its name "Ab" has 2, so it is not plain; "[Ab]" with 4 is.
    return brackets ? entry.size() == name.size() + 2 && entry.front() == '[' &&
                          entry.back() == ']' && name.data() == entry.data() + 1
                    : entry.size() == name.size();
}

}  // namespace

std::size_t NameCounts::FoldedHash::operator()(std::string_view name) const {
    std::size_t h = 14695981039346656037ULL;
    for (const char c : name) {
        // Folded before mixing, because names that FoldedEqual holds equal must hash alike: "Ab"
        // and "AB" have to land in one bucket.
        h = (h ^ Fold(c)) * 1099511628211ULL;
    }
    return h;
}

bool NameCounts::FoldedEqual::operator()(std::string_view a, std::string_view b) const {
    return platform::dos::AsciiEqualIgnoreCase(a, b);
}

NameCounts::NameCounts(app::DropDownList& list, bool brackets)
    : QObject(&list), list_(list), brackets_(brackets) {
    QAbstractItemModel* model = list.model();
    const auto markStale = [this] { stale_ = true; };
    connect(model, &QAbstractItemModel::modelReset, this, markStale);
    connect(model, &QAbstractItemModel::rowsInserted, this, markStale);
    connect(model, &QAbstractItemModel::rowsRemoved, this, markStale);
    connect(model, &QAbstractItemModel::rowsMoved, this, markStale);
    connect(model, &QAbstractItemModel::dataChanged, this, markStale);
    connect(model, &QAbstractItemModel::layoutChanged, this, markStale);
}

void NameCounts::Recount() {
    // Emptied before any insertion, so that no new name is compared with a view into text the list
    // may have dropped.
    counts_.clear();
    const int n = list_.Count();
    // An empty list or a single entry counts as sorted, and so do equal neighbours; the first
    // descending pair ends the check.
    sorted_ = true;
    for (int i = 1; i < n && sorted_; ++i) {
        sorted_ = !app::DropDownList::CaseLess(list_.Entry(i), list_.Entry(i - 1));
    }
    for (int i = 0; i < n; ++i) {
        const std::string_view entry = list_.Entry(i);
        const std::string_view name = NameOf(entry, brackets_);
        // Must stay the exact complement of what the search in Count finds, or an entry is counted
        // twice or not at all. With "[ab ]", "[Ab]" and "[AB]" in a sorted list, the map holds 1
        // and the search adds 2, which makes 3.
        if (!sorted_ || !Plain(entry, name, brackets_)) {
            ++counts_[name];
        }
    }
    stale_ = false;
}

int NameCounts::Count(std::string_view name) {
    if (stale_) {
        Recount();
    }
    name = platform::ini::TrimBlanks(name);
    const auto found = counts_.find(name);
    int count = found == counts_.end() ? 0 : found->second;
    if (sorted_) {
        // The brackets are put back because the list is ordered by its whole entries, not by the
        // names within them.
        const std::string plain = brackets_ ? "[" + std::string(name) + "]" : std::string(name);
        int low = 0;
        int high = list_.Count();
        while (low < high) {  // the first entry not before `plain`
            const int mid = low + (high - low) / 2;
            if (app::DropDownList::CaseLess(list_.Entry(mid), plain)) {
                low = mid + 1;
            } else {
                high = mid;
            }
        }
        // Equal entries are neighbours here, so the walk ends at the first different one. When
        // every entry sorts before `plain`, low equals the count and nothing is added.
        for (int i = low; i < list_.Count() && app::DropDownList::CaseEqual(list_.Entry(i), plain);
             ++i) {
            ++count;
        }
    }
    return count;
}

int CountNamed(app::DropDownList& list, std::string_view name, bool brackets) {
    auto* counts = list.findChild<NameCounts*>(QString(), Qt::FindDirectChildrenOnly);
    if (counts == nullptr) {
        counts = new NameCounts(list, brackets);
    }
    return counts->Count(name);
}

}  // namespace browse
