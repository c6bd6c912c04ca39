/*
 * Counts the entries that share a name, splitting the work in two. Entries with extra blanks or
 * odd brackets go into a hash map under their trimmed name, while plain entries of a sorted list
 * are left out and found by binary search in Count, which adds the two shares. Recount and Filled
 * build the map, and Count runs Recount first when the state is stale. The map's keys are views,
 * so the entries' text must outlive them.
 */
#include "editor/name_counts.h"

#include <algorithm>
#include <string>

#include "platform/dos/ascii_case.h"
#include "platform/ini/ini_text.h"
#include "platform/ini/section_header.h"
#include "profile/case_order.h"

namespace editor {
namespace {

// The name an entry stands for: without the section list's brackets and the blanks around it.
std::string_view NameOf(std::string_view entry, bool brackets) {
    return platform::ini::TrimBlanks(brackets ? platform::ini::StripSectionBrackets(entry) : entry);
}

// Whether the entry is its name as it stands: "[name]" in the section list, "name" otherwise.
bool Plain(std::string_view entry, std::string_view name, bool brackets) {
    // The size test comes first, so front and back are never read on an empty entry. "[ Colors ]"
    // has 10 characters against 6 + 2, so it is not plain.
    return brackets ? entry.size() == name.size() + 2 && entry.front() == '[' && entry.back() == ']'
                    : entry.size() == name.size();
}

}  // namespace

std::size_t NameCounts::FoldedHash::operator()(std::string_view name) const {
    std::size_t h = 14695981039346656037ULL;
    for (const char c : name) {
        // Each byte is folded before it is mixed in, because names that FoldedEqual calls equal
        // must hash alike for the map to find them.
        h = (h ^ static_cast<unsigned char>(platform::dos::AsciiLower(c))) * 1099511628211ULL;
    }
    return h;
}

bool NameCounts::FoldedEqual::operator()(std::string_view a, std::string_view b) const {
    return platform::dos::AsciiEqualIgnoreCase(a, b);
}

void NameCounts::MarkStale() {
    stale_ = true;
    counts_.clear();
    owner_.reset();
}

void NameCounts::Recount(const ListView& list) {
    counts_.clear();
    owner_.reset();
    counted_ = list.Count();
    sorted_ = true;
    for (int i = 1; i < counted_ && sorted_; ++i) {
        sorted_ = !profile::CaseLess(list.Entry(i), list.Entry(i - 1));
    }
    for (int i = 0; i < counted_; ++i) {
        const std::string_view entry = list.Entry(i);
        const std::string_view name = NameOf(entry, brackets_);
        // Plain entries of a sorted list are skipped here, since Count finds them by search and
        // would otherwise count them twice.
        if (!sorted_ || !Plain(entry, name, brackets_)) {
            ++counts_[name];
        }
    }
    stale_ = false;
}

void NameCounts::Filled(const profile::NameList& entries) {
    // The old views go before the owner of their text is replaced.
    counts_.clear();
    owner_ = entries.Owner();
    counted_ = static_cast<int>(entries.size());
    sorted_ = true;
    stale_ = false;
    if (brackets_ && entries.Bracketed()) {
        return;  // every entry is its name as it stands
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string_view entry = entries[i];
        const std::string_view name = NameOf(entry, brackets_);
        if (!Plain(entry, name, brackets_)) {
            ++counts_[name];
        }
    }
}

int NameCounts::Count(const ListView& list, std::string_view name) {
    if (stale_ || counted_ != list.Count()) {
        Recount(list);
    }
    name = platform::ini::TrimBlanks(name);
    const auto found = counts_.find(name);
    int count = found == counts_.end() ? 0 : found->second;
    if (sorted_) {
        const std::string plain = brackets_ ? "[" + std::string(name) + "]" : std::string(name);
        int low = 0;
        int high = counted_;
        while (low < high) {  // the first entry not before `plain`
            const int mid = low + (high - low) / 2;
            if (profile::CaseLess(list.Entry(mid), plain)) {
                low = mid + 1;
            } else {
                high = mid;
            }
        }
        // Walks the run of entries equal to `plain`. With "[Colors]", "[COLORS]" and "[ colors ]",
        // the run gives 2 and the map 1, so the count is 3.
        for (int i = low; i < counted_; ++i) {
            const std::string_view entry = list.Entry(i);
            if (!platform::dos::AsciiEqualIgnoreCase(entry, plain)) {
                break;
            }
            count += Plain(entry, NameOf(entry, brackets_), brackets_) ? 1 : 0;
        }
    }
    return count;
}

}  // namespace editor
