#include "editor/recent_order.h"

#include <cstddef>

#include "platform/dos/ascii_case.h"

namespace editor {

namespace {

void CloseGaps(RecentSlots& paths) {
    if (paths[2].empty()) {
        paths[2] = std::move(paths[3]);
        paths[3].clear();
    }
    if (paths[1].empty()) {
        paths[1] = std::move(paths[2]);
        paths[2] = std::move(paths[3]);
        paths[3].clear();
    }
}

}  // namespace

RecentSlots PromotePath(const RecentSlots& paths, std::string_view path) {
    std::size_t pos = 0;  // 1-based slot number of the last match, 0 for none
    for (std::size_t k = 0; k < paths.size(); ++k) {
        if (platform::dos::AsciiEqualIgnoreCase(paths[k], path)) {
            pos = k + 1;
        }
    }

    RecentSlots result = paths;
    if (pos != 1) {
        // The slot that is moved (or the last one, for a new path) leaves the list; every
        // slot before it moves down by one.
        const std::size_t vacated = pos == 0 ? paths.size() : pos;
        for (std::size_t k = vacated - 1; k > 0; --k) {
            result[k] = paths[k - 1];
        }
        result[0] = std::string(path);
    }
    CloseGaps(result);
    return result;
}

}  // namespace editor
