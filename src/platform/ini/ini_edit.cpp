#include "platform/ini/ini_edit.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/ini/ini_text.h"
#include "platform/ini/section_header.h"

namespace platform::ini {
namespace {

// A loop rather than find_first_of, which calls memchr on its set for every byte: a batch checks
// three names an edit.
bool BreaksLine(std::string_view text) {
    return std::any_of(text.begin(), text.end(), [](char c) {
        return c == '\r' || c == '\n' || c == kEndOfFile || c == '\0';
    });
}

using Ranges = std::vector<std::pair<std::size_t, std::size_t>>;

// The ranges of whole lines to remove, made such that no line end of the text before them
// joins one after them: where a CR ends the line before and an LF follows, the two would read as
// one CR LF, so the removal takes that CR instead of the removed lines' last line end, which
// the line before then keeps. Adjacent ranges are joined first.
Ranges KeepLineEndsApart(std::string_view text, const Ranges& ranges) {
    Ranges joined;
    for (const auto& r : ranges) {
        if (!joined.empty() && joined.back().second == r.first) {
            joined.back().second = r.second;
        } else {
            joined.push_back(r);
        }
    }
    for (auto& [start, end] : joined) {
        if (start > 0 && text[start - 1] == '\r' && end < text.size() && text[end] == '\n') {
            end -= LineEndBefore(text, end).size();
            --start;
        }
    }
    return joined;
}

// The bytes with the ranges [first, second) left out.
std::string WithoutRanges(const std::string& bytes, const Ranges& ranges) {
    std::string out;
    std::size_t removed = 0;
    for (const auto& r : ranges) {
        removed += r.second - r.first;
    }
    out.reserve(bytes.size() - removed);
    std::size_t pos = 0;
    for (const auto& r : ranges) {
        out.append(bytes, pos, r.first - pos);
        pos = r.second;
    }
    out.append(bytes, pos, std::string::npos);
    return out;
}

std::string Splice(const std::string& bytes, std::size_t from, std::size_t to,
                   std::string_view insert) {
    std::string out;
    out.reserve(bytes.size() - (to - from) + insert.size());
    out.append(bytes, 0, from);
    out.append(insert);
    out.append(bytes, to, std::string::npos);
    return out;
}

}  // namespace

bool IsWritableSectionName(std::string_view section) {
    if (section.empty() || BreaksLine(section)) {
        return false;
    }
    const std::string header = Concat({"[", section, "]"});
    if (header.size() > platform::ini::kScannedLineLength) {
        return false;
    }
    const auto span = platform::ini::FindSectionHeader(header);
    return span && span->first == 0 && span->last == header.size() - 1;
}

bool CanNameKey(std::string_view key) {
    return !BreaksLine(key) && key.find('=') == std::string_view::npos && !TrimBlanks(key).empty();
}

bool IsWritableKeyName(std::string_view key) {
    if (!CanNameKey(key)) {
        return false;
    }
    const std::string_view name = TrimBlanks(key);
    return name.front() != ';' && name.front() != '[';
}

bool IsWritableValue(std::string_view value) {
    return !BreaksLine(value) && TrimBlanks(value).size() == value.size();
}

std::optional<std::string> SetValue(const IniDocument& doc, std::string_view section,
                                    std::string_view key, std::string_view value) {
    const std::string& bytes = doc.Bytes();
    const std::string_view text(bytes.data(), doc.LogicalEnd());
    // A new line takes the line end of the line before it, so that it joins no line end after
    // it; the file's first line end where that line has none.
    const auto keyLine = [&](std::string_view eol) { return Concat({key, "=", value, eol}); };
    const IniDocument::Section* s = doc.FindSection(section);
    if (s == nullptr) {
        const std::size_t end = text.size();
        std::string_view eol = LineEndBefore(text, end);
        std::string insert;
        if (eol.empty()) {
            eol = doc.LineEnd();
            if (end > 0) {
                insert += eol;
            }
        }
        insert += Concat({"[", section, "]", eol, keyLine(eol)});
        return Splice(bytes, end, end, insert);
    }
    if (const IniDocument::Key* k = doc.FindKey(*s, key)) {
        if (doc.KeyValue(*k) == value) {
            return std::nullopt;
        }
        return Splice(bytes, doc.ValueStart(*k), doc.ValueEnd(*k), value);
    }
    const IniDocument::Body& body = doc.BodyOf(*s);
    const std::string insert = body.tailHasLineEnd
                                   ? keyLine(LineEndBefore(text, body.tailEnd))
                                   : Concat({doc.LineEnd(), keyLine(doc.LineEnd())});
    return Splice(bytes, body.tailEnd, body.tailEnd, insert);
}

std::optional<std::string> DeleteKey(const IniDocument& doc, std::string_view section,
                                     std::string_view key) {
    const IniDocument::Section* s = doc.FindSection(section);
    if (s == nullptr) {
        return std::nullopt;
    }
    const std::string_view name = TrimBlanks(key);
    const std::string_view text(doc.Bytes().data(), doc.LogicalEnd());
    Ranges ranges;
    for (const IniDocument::Key& line : doc.BodyOf(*s).keys) {
        if (!dos::AsciiEqualIgnoreCase(doc.KeyName(line), name)) {
            continue;
        }
        std::size_t next = line.lineEnd;
        if (next < text.size()) {
            next +=
                (text[next] == '\r' && next + 1 < text.size() && text[next + 1] == '\n') ? 2 : 1;
        }
        ranges.emplace_back(line.lineStart, next);
    }
    if (ranges.empty()) {
        return std::nullopt;
    }
    return WithoutRanges(doc.Bytes(), KeepLineEndsApart(text, ranges));
}

std::optional<std::string> DeleteSection(const IniDocument& doc, std::string_view section) {
    const std::string_view name = TrimBlanks(section);
    const std::string_view text(doc.Bytes().data(), doc.LogicalEnd());
    Ranges ranges;
    for (const IniDocument::Section& s : doc.Sections()) {
        if (dos::AsciiEqualIgnoreCase(doc.SectionName(s), name)) {
            ranges.emplace_back(s.headerStart, doc.BodyOf(s).tailEnd);
        }
    }
    if (ranges.empty()) {
        return std::nullopt;
    }
    return WithoutRanges(doc.Bytes(), KeepLineEndsApart(text, ranges));
}

}  // namespace platform::ini
