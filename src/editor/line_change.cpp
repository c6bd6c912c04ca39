#include "editor/line_change.h"

#include <algorithm>

namespace editor {

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::size_t next = end == std::string_view::npos ? text.size() : end + 1;
        lines.push_back(text.substr(start, next - start));
        start = next;
    }
    return lines;
}

std::optional<LineChange> DiffLines(std::string_view before, std::string_view after) {
    if (before == after) {
        return std::nullopt;
    }
    const std::vector<std::string_view> a = SplitLines(before);
    const std::vector<std::string_view> b = SplitLines(after);
    std::size_t head = 0;
    while (head < a.size() && head < b.size() && a[head] == b[head]) {
        ++head;
    }
    std::size_t tail = 0;
    while (tail < a.size() - head && tail < b.size() - head &&
           a[a.size() - 1 - tail] == b[b.size() - 1 - tail]) {
        ++tail;
    }
    LineChange change;
    change.firstLine = head;
    change.before.assign(a.begin() + static_cast<std::ptrdiff_t>(head),
                         a.end() - static_cast<std::ptrdiff_t>(tail));
    change.after.assign(b.begin() + static_cast<std::ptrdiff_t>(head),
                        b.end() - static_cast<std::ptrdiff_t>(tail));
    if (head > 0) {
        change.lineAbove = std::string(a[head - 1]);
    }
    if (tail > 0) {
        change.lineBelow = std::string(a[a.size() - tail]);
    }
    change.linesBelow = tail;
    return change;
}

namespace {

// Whether `lines` hold `expected` at `at`, with the line above and below as recorded.
bool HoldsAt(const std::vector<std::string_view>& lines, std::size_t at,
             const std::vector<std::string>& expected, const LineChange& change) {
    if (at + expected.size() > lines.size()) {
        return false;
    }
    if (!std::equal(expected.begin(), expected.end(),
                    lines.begin() + static_cast<std::ptrdiff_t>(at))) {
        return false;
    }
    if (change.lineAbove && (at == 0 || lines[at - 1] != *change.lineAbove)) {
        return false;
    }
    const std::size_t below = at + expected.size();
    if (change.lineBelow && (below >= lines.size() || lines[below] != *change.lineBelow)) {
        return false;
    }
    // Nothing was below the change, so nothing may be below it now: the change ended the text.
    return change.linesBelow > 0 || below == lines.size();
}

}  // namespace

std::optional<std::string> ApplyLineChange(std::string_view current, const LineChange& change,
                                           Direction direction) {
    const std::vector<std::string>& from =
        direction == Direction::kBack ? change.after : change.before;
    const std::vector<std::string>& to =
        direction == Direction::kBack ? change.before : change.after;
    const std::vector<std::string_view> lines = SplitLines(current);

    std::optional<std::size_t> at;
    if (HoldsAt(lines, change.firstLine, from, change)) {
        at = change.firstLine;
    } else if (lines.size() >= change.linesBelow + from.size()) {
        // Lines added or taken away above the change, by another program, move it down or up.
        const std::size_t fromEnd = lines.size() - change.linesBelow - from.size();
        if (HoldsAt(lines, fromEnd, from, change)) {
            at = fromEnd;
        }
    }
    if (!at) {
        return std::nullopt;
    }
    std::string text;
    text.reserve(current.size());
    for (std::size_t i = 0; i < *at; ++i) {
        text += lines[i];
    }
    for (const std::string& line : to) {
        text += line;
    }
    for (std::size_t i = *at + from.size(); i < lines.size(); ++i) {
        text += lines[i];
    }
    return text;
}

}  // namespace editor
