#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The lines one write changed in a file's text, so that the write can be taken back (or made
// again) on the text as it stands later, as long as those lines are still as the write left
// them (resp. found them). Lines are the text's own, each with its line end; the last may have
// none. A file's text is its document's (platform::ini::IniDocument::Bytes()), so a UTF-16 file
// is compared as UTF-8.
namespace editor {

struct LineChange {
    std::size_t firstLine = 0;  // the first changed line, counted from 0
    std::vector<std::string> before;
    std::vector<std::string> after;
    // The unchanged line just before and just after the changed ones, when there is one: a
    // change that took lines out away has nothing of its own to check against.
    std::optional<std::string> lineAbove;
    std::optional<std::string> lineBelow;
    std::size_t linesBelow = 0;  // unchanged lines after the change, to the end of the text
};

// The text cut into lines, each with its line end ("\n", "\r\n"; a lone "\r" ends no line).
std::vector<std::string_view> SplitLines(std::string_view text);

// The lines that differ between `before` and `after`: everything between their longest common
// first and last lines. Nullopt when the two are the same text.
std::optional<LineChange> DiffLines(std::string_view before, std::string_view after);

// Which way a change is made on a text.
enum class Direction { kBack, kForward };

// `current` with the change taken back (kBack: its `after` lines replaced by `before`) or made
// again (kForward); nullopt when the lines to replace, with the lines around them, are no longer
// in `current` where the change left them, counted from the start or from the end of the text.
std::optional<std::string> ApplyLineChange(std::string_view current, const LineChange& change,
                                           Direction direction);

}  // namespace editor
