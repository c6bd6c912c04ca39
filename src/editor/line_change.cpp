#include "editor/line_change.h"

#include <algorithm>
#include <cstring>

namespace editor {

namespace {

// The first line of `text` with its line end.
std::string_view SplitFirstLine(std::string_view text) {
    const std::size_t end = text.find('\n');
    return end == std::string_view::npos ? text : text.substr(0, end + 1);
}

}  // namespace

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

namespace {

// How many first bytes `a` and `b` have in common: compared a block at a time with memcmp,
// which the library does many bytes at once, so a large file costs a fraction of a pass.
std::size_t CommonStart(std::string_view a, std::string_view b) {
    constexpr std::size_t kBlock = 4096;
    const std::size_t most = std::min(a.size(), b.size());
    std::size_t at = 0;
    while (at + kBlock <= most && std::memcmp(a.data() + at, b.data() + at, kBlock) == 0) {
        at += kBlock;
    }
    while (at < most && a[at] == b[at]) {
        ++at;
    }
    return at;
}

// The number of lines of `text`, a last one without a line end counted too.
std::size_t LineCount(std::string_view text) {
    const auto ends = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    return ends + (!text.empty() && text.back() != '\n' ? 1 : 0);
}

}  // namespace

std::optional<LineChange> DiffLines(std::string_view before, std::string_view after) {
    if (before == after) {
        return std::nullopt;
    }
    // The common first lines: the common first bytes, back to the start of the line they end
    // in. Compared as bytes, a large file costs a pass, not a line list.
    const std::size_t most = std::min(before.size(), after.size());
    std::size_t head = CommonStart(before, after);
    while (head > 0 && before[head - 1] != '\n') {
        --head;
    }
    // The common last lines, not reaching into the first ones: they start a line in both.
    std::size_t tail = 0;
    while (tail < most - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail]) {
        ++tail;
    }
    auto startsLine = [](std::string_view text, std::size_t last) {
        return last == text.size() || text[text.size() - last - 1] == '\n';
    };
    while (tail > 0 && !(startsLine(before, tail) && startsLine(after, tail))) {
        --tail;
    }

    LineChange change;
    change.firstLine = LineCount(before.substr(0, head));
    for (const std::string_view line :
         SplitLines(before.substr(head, before.size() - tail - head))) {
        change.before.emplace_back(line);
    }
    for (const std::string_view line : SplitLines(after.substr(head, after.size() - tail - head))) {
        change.after.emplace_back(line);
    }
    if (head > 0) {
        // The line that ends at `head`: from just after the line end before it.
        std::size_t from = head - 1;
        while (from > 0 && before[from - 1] != '\n') {
            --from;
        }
        change.lineAbove = std::string(before.substr(from, head - from));
    }
    const std::string_view below = before.substr(before.size() - tail);
    if (!below.empty()) {
        change.lineBelow = std::string(SplitFirstLine(below));
    }
    change.linesBelow = LineCount(below);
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
