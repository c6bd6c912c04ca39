#include "platform/ini/batch_sets.h"

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/dos/ascii_case.h"
#include "platform/ini/ini_text.h"

namespace platform::ini {
namespace {

// The line end just before `pos`; empty at the start of the text or after a line without one.
std::string_view LineEndBefore(std::string_view text, std::size_t pos) {
    if (pos == 0) {
        return {};
    }
    if (text[pos - 1] == '\r') {
        return "\r";
    }
    if (text[pos - 1] == '\n') {
        return pos >= 2 && text[pos - 2] == '\r' ? std::string_view("\r\n") : "\n";
    }
    return {};
}

// A key line a set added: `key` as the edit gave it, so that the line reads back as written.
struct AddedLine {
    const std::string* key;
    const std::string* value;
};

// The lines added after the last non-blank line of a section, in the order of the sets.
struct AddedLines {
    std::vector<AddedLine> lines;
    AddedLine* Find(std::string_view name) {
        for (AddedLine& l : lines) {
            if (dos::AsciiEqualIgnoreCase(TrimBlanks(*l.key), name)) {
                return &l;
            }
        }
        return nullptr;
    }
};

struct NewSection {
    const std::string* section;
    AddedLines added;
};

// A value replaced in a key line of the document.
struct Replacement {
    std::size_t from;
    std::size_t to;
    const std::string* value;
};

void AppendLines(std::vector<std::string_view>& out, const AddedLines& added,
                 std::string_view eol) {
    for (const AddedLine& l : added.lines) {
        out.insert(out.end(), {*l.key, "=", *l.value, eol});
    }
}

}  // namespace

OnePassResult ApplySetsInOnePass(const IniDocument& doc, std::span<const ProfileEdit> edits) {
    OnePassResult result;
    const TextEncoding kind = doc.Encoding().kind;
    if (kind != TextEncoding::kBytes && kind != TextEncoding::kUtf8Marked) {
        return result;  // a UTF-16 text must be spelt in its encoding edit by edit
    }
    for (const ProfileEdit& e : edits) {
        if (e.kind != ProfileEdit::Kind::kSet) {
            return result;
        }
    }
    const std::string& bytes = doc.Bytes();
    const std::string_view text(bytes.data(), doc.LogicalEnd());

    // A set changes only what it sets: a key's value, a key line after the last non-blank line
    // of the first section of its name, or a section at the end. Neither turns a line into a
    // header or a key line into another, so each finds what it would find one by one in the
    // document as read, or among the lines the sets before it added.
    std::unordered_map<std::uint32_t, Replacement> replaced;  // by the key line's start
    std::unordered_map<std::uint32_t, AddedLines> addedTo;    // by the section's index
    std::vector<NewSection> newSections;
    long long size = static_cast<long long>(bytes.size());
    const long long eolSize = 2;  // at most, for the size on the way
    for (const ProfileEdit& e : edits) {
        const std::string_view sectionName = TrimBlanks(e.section);
        const std::string_view keyName = TrimBlanks(e.key);
        const long long lineSize =
            static_cast<long long>(e.key.size()) + 1 + static_cast<long long>(e.value.size());
        if (const IniDocument::Section* s = doc.FindSection(sectionName)) {
            if (const IniDocument::Key* k = doc.FindKey(*s, keyName)) {
                Replacement& r = replaced[k->lineStart];
                const std::size_t oldSize =
                    r.value != nullptr ? r.value->size() : doc.KeyValue(*k).size();
                r = Replacement{doc.ValueStart(*k), doc.ValueEnd(*k), &e.value};
                size += static_cast<long long>(e.value.size()) - static_cast<long long>(oldSize);
            } else {
                AddedLines& added = addedTo[static_cast<std::uint32_t>(s - doc.Sections().data())];
                if (AddedLine* l = added.Find(keyName)) {
                    size += static_cast<long long>(e.value.size()) -
                            static_cast<long long>(l->value->size());
                    l->value = &e.value;
                } else {
                    added.lines.push_back(AddedLine{&e.key, &e.value});
                    size += lineSize + 2 * eolSize;
                }
            }
        } else {
            auto found = std::find_if(newSections.begin(), newSections.end(), [&](const auto& n) {
                return dos::AsciiEqualIgnoreCase(TrimBlanks(*n.section), sectionName);
            });
            if (found == newSections.end()) {
                newSections.push_back(NewSection{&e.section, {}});
                found = newSections.end() - 1;
                size += static_cast<long long>(e.section.size()) + 2 + 2 * eolSize;
            }
            if (AddedLine* l = found->added.Find(keyName)) {
                size += static_cast<long long>(e.value.size()) -
                        static_cast<long long>(l->value->size());
                l->value = &e.value;
            } else {
                found->added.lines.push_back(AddedLine{&e.key, &e.value});
                size += lineSize + eolSize;
            }
        }
        if (size > static_cast<long long>(IniDocument::kMaxSize)) {
            return result;  // one by one, a write on the way would be refused
        }
    }

    // What goes where: replaced values and added lines by their place in the text, and the
    // new sections at its end, after the lines added to the last section there.
    struct Piece {
        std::size_t from;
        std::size_t to;
        int order;  // at one place, a value before lines after it
        const Replacement* replacement;
        std::uint32_t section;
    };
    std::vector<Piece> pieces;
    pieces.reserve(replaced.size() + addedTo.size());
    for (const auto& [start, r] : replaced) {
        pieces.push_back(Piece{r.from, r.to, 0, &r, 0});
    }
    for (const auto& [index, added] : addedTo) {
        const IniDocument::Body& body = doc.BodyOf(doc.Sections()[index]);
        pieces.push_back(Piece{body.tailEnd, body.tailEnd, 1, nullptr, index});
    }
    std::sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) {
        return a.from != b.from ? a.from < b.from : a.order < b.order;
    });

    std::vector<std::string_view>& out = result.pieces;
    out.reserve(2 * pieces.size() + 4 * (edits.size() + newSections.size()) + 3);
    const std::string_view all(bytes);
    std::size_t pos = 0;
    bool changed = !addedTo.empty() || !newSections.empty();
    // Whether a line end was put at the end of a text whose last line had none: the lines
    // after it take it as the line before theirs.
    bool endGotLineEnd = false;
    for (const Piece& p : pieces) {
        out.push_back(all.substr(pos, p.from - pos));
        pos = p.to;
        if (p.replacement != nullptr) {
            changed = changed || all.substr(p.from, p.to - p.from) != *p.replacement->value;
            out.push_back(*p.replacement->value);
            continue;
        }
        const IniDocument::Body& body = doc.BodyOf(doc.Sections()[p.section]);
        if (body.tailHasLineEnd) {
            AppendLines(out, addedTo[p.section], LineEndBefore(text, body.tailEnd));
        } else {
            out.push_back(doc.LineEnd());
            endGotLineEnd = true;
            AppendLines(out, addedTo[p.section], doc.LineEnd());
        }
    }
    out.push_back(all.substr(pos, text.size() - pos));
    if (!newSections.empty()) {
        std::string_view eol = LineEndBefore(text, text.size());
        if (eol.empty()) {
            eol = doc.LineEnd();
            if (!text.empty() && !endGotLineEnd) {
                out.push_back(eol);
            }
        }
        for (const NewSection& n : newSections) {
            out.insert(out.end(), {"[", *n.section, "]", eol});
            AppendLines(out, n.added, eol);
        }
    }
    out.push_back(all.substr(text.size()));
    result.made = true;
    result.changed = changed;
    if (!changed) {
        out.clear();
    }
    return result;
}

}  // namespace platform::ini
