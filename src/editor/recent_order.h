#pragma once

#include <array>
#include <string>
#include <string_view>

// The order of the four recent paths, kept apart from the menu so the moves can be read
// (and tested) on their own. Slot 1 is index 0.
namespace editor {

using RecentSlots = std::array<std::string, 4>;

// Moves `path` to the front: a path not present pushes the others down and the last drops
// out; a path already present is taken from the highest-numbered slot that holds it (a
// hand-edited settings file may hold it twice) and the rest keep their order. Comparison
// ignores ASCII case. Gaps are closed afterwards, third slot first, then the second.
RecentSlots PromotePath(const RecentSlots& paths, std::string_view path);

}  // namespace editor
