#include "platform/ini/batch_sets.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/dos/ascii_case.h"
#include "platform/ini/ini_encoding.h"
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

// A name as the profile functions compare it (without blanks around it, without regard to
// ASCII case), hashed; `seed` chains a key's name to its section's.
std::uint64_t FoldedHash(std::string_view name, std::uint64_t seed = 14695981039346656037ull) {
    std::uint64_t h = seed;
    for (const char c : TrimBlanks(name)) {
        h ^= static_cast<unsigned char>(dos::AsciiLower(c));
        h *= 1099511628211ull;
    }
    return h ^ (h >> 29);
}

// Whether the edits stay apart, so that each finds in the document as read what it would find
// one by one: a deleted section is named by no other edit, and no key is both set and deleted.
// Where they meet (a key deleted, then set again), the order decides, and the edits are made
// one by one. Names are told apart by their hashes: two names of one hash only send a batch
// the slower way.
bool EditsStayApart(std::span<const ProfileEdit> edits) {
    // The deletes' hashes, sorted, and every other edit looked up among them: no allocation per
    // edit, and a batch of sets alone looks up nothing.
    std::vector<std::uint64_t> deletedSections;
    std::vector<std::uint64_t> deletedKeys;
    const auto keyHash = [](const ProfileEdit& e) {
        return FoldedHash(e.key, FoldedHash(e.section) * 31 + 7);
    };
    for (const ProfileEdit& e : edits) {
        if (e.kind == ProfileEdit::Kind::kDeleteSection) {
            deletedSections.push_back(FoldedHash(e.section));
        } else if (e.kind == ProfileEdit::Kind::kDeleteKey) {
            deletedKeys.push_back(keyHash(e));
        }
    }
    if (deletedSections.empty() && deletedKeys.empty()) {
        return true;
    }
    std::sort(deletedSections.begin(), deletedSections.end());
    std::sort(deletedKeys.begin(), deletedKeys.end());
    for (const ProfileEdit& e : edits) {
        if (e.kind == ProfileEdit::Kind::kDeleteSection) {
            continue;
        }
        if (std::binary_search(deletedSections.begin(), deletedSections.end(),
                               FoldedHash(e.section)) ||
            (e.kind == ProfileEdit::Kind::kSet &&
             std::binary_search(deletedKeys.begin(), deletedKeys.end(), keyHash(e)))) {
            return false;
        }
    }
    return true;
}

// Whether a set's names and value can be spelt in a UTF-16 file. Every piece of a new text
// meets the text around it at an ASCII byte, so the text can be spelt when each piece can.
bool Spellable(const FileEncoding& encoding, const ProfileEdit& e) {
    const FileEncoding bare{encoding.kind, {}};
    return e.kind != ProfileEdit::Kind::kSet ||
           (EncodeFile(bare, e.section) && EncodeFile(bare, e.key) && EncodeFile(bare, e.value));
}

// A range of whole lines a delete removes.
struct Removal {
    std::size_t from;
    std::size_t to;
};

}  // namespace

OnePassResult ApplyEditsInOnePass(const IniDocument& doc, std::span<const ProfileEdit> edits) {
    OnePassResult result;
    if (!EditsStayApart(edits)) {
        return result;
    }
    if (doc.Encoding().IsUtf16()) {
        for (const ProfileEdit& e : edits) {
            if (!Spellable(doc.Encoding(), e)) {
                return result;  // one by one, that edit refuses the batch
            }
        }
    }
    const std::string& bytes = doc.Bytes();
    const std::string_view text(bytes.data(), doc.LogicalEnd());

    // A set changes only what it sets: a key's value, a key line after the last non-blank line
    // of the first section of its name, or a section at the end. A delete removes whole lines.
    // None turns a line into a header or a key line into another, so each edit finds what it
    // would find one by one in the document as read, or among the lines the sets before it
    // added; where a delete would move what a set finds (the last lines of a section that
    // gets a key, the end of the text where a section goes), the edits are made one by one.
    std::unordered_map<std::uint32_t, Replacement> replaced;  // by the key line's start
    std::unordered_map<std::uint32_t, AddedLines> addedTo;    // by the section's index
    std::vector<NewSection> newSections;
    std::vector<Removal> removals;
    // Deletes already made, by the first section of their name and the first line of their key.
    std::unordered_set<std::uint32_t> deletedSections;
    std::unordered_set<std::uint32_t> deletedKeys;
    std::unordered_set<std::uint32_t> tailsRemoved;  // sections whose last key line goes
    // The sections whose name has the hash of a deleted section's, made at the first delete of
    // a section.
    std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> sameHash;
    bool sameHashMade = false;
    long long size = static_cast<long long>(bytes.size());
    const long long eolSize = 2;  // at most, for the size on the way
    const auto remove = [&](std::size_t from, std::size_t to) {
        removals.push_back(Removal{from, to});
        size -= static_cast<long long>(to - from);
    };
    for (const ProfileEdit& e : edits) {
        if (e.kind == ProfileEdit::Kind::kDeleteSection) {
            const IniDocument::Section* first = doc.FindSection(e.section);
            if (first == nullptr || !deletedSections.insert(first->headerStart).second) {
                continue;  // none of that name, or gone already
            }
            if (!sameHashMade) {
                // One walk over the sections for the names of every delete of a section.
                for (const ProfileEdit& d : edits) {
                    const IniDocument::Section* named = d.kind == ProfileEdit::Kind::kDeleteSection
                                                            ? doc.FindSection(d.section)
                                                            : nullptr;
                    if (named != nullptr) {
                        sameHash.try_emplace(named->hash);
                    }
                }
                for (const IniDocument::Section& s : doc.Sections()) {
                    if (const auto it = sameHash.find(s.hash); it != sameHash.end()) {
                        it->second.push_back(
                            static_cast<std::uint32_t>(&s - doc.Sections().data()));
                    }
                }
                sameHashMade = true;
            }
            // Every section of the name, the first and those of the same name after it.
            for (const std::uint32_t index : sameHash[first->hash]) {
                const IniDocument::Section& s = doc.Sections()[index];
                if (dos::AsciiEqualIgnoreCase(doc.SectionName(s), doc.SectionName(*first))) {
                    remove(s.headerStart, doc.BodyOf(s).tailEnd);
                }
            }
            continue;
        }
        if (e.kind == ProfileEdit::Kind::kDeleteKey) {
            const IniDocument::Section* s = doc.FindSection(e.section);
            if (s == nullptr) {
                continue;
            }
            const auto index = static_cast<std::uint32_t>(s - doc.Sections().data());
            const std::string_view name = TrimBlanks(e.key);
            const IniDocument::Key* first = doc.FindKey(*s, name);
            if (first == nullptr || !deletedKeys.insert(first->lineStart).second) {
                continue;  // none of that name, or gone already
            }
            const IniDocument::Body& body = doc.BodyOf(*s);
            for (const IniDocument::Key& line : body.keys) {
                if (&line < first || !dos::AsciiEqualIgnoreCase(doc.KeyName(line), name)) {
                    continue;
                }
                std::size_t next = line.lineEnd;
                if (next < text.size()) {
                    next += (text[next] == '\r' && next + 1 < text.size() && text[next + 1] == '\n')
                                ? 2
                                : 1;
                }
                remove(line.lineStart, next);
                if (next == body.tailEnd) {
                    tailsRemoved.insert(index);
                }
            }
            continue;
        }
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

    // Removals next to each other are one, as a delete joins them. Made one by one, a removal
    // between a line ending in CR and one beginning with LF takes that CR instead of its own
    // last line end, and one from the start of the text may change its first line end or its
    // mark: those, and a removal at the end where a new section goes, are made one by one.
    std::sort(removals.begin(), removals.end(),
              [](const Removal& a, const Removal& b) { return a.from < b.from; });
    std::vector<Removal> joined;
    for (const Removal& r : removals) {
        if (!joined.empty() && joined.back().to == r.from) {
            joined.back().to = r.to;
        } else {
            joined.push_back(r);
        }
    }
    for (const Removal& r : joined) {
        if (r.from == 0 || (text[r.from - 1] == '\r' && r.to < text.size() && text[r.to] == '\n') ||
            (r.to == text.size() && !newSections.empty())) {
            return result;
        }
    }
    for (const auto& [index, added] : addedTo) {
        if (tailsRemoved.count(index) != 0) {
            return result;  // the section's new keys go after another line one by one
        }
    }

    // What goes where: replaced values, added lines and removals by their place in the text,
    // and the new sections at its end, after the lines added to the last section there.
    struct Piece {
        std::size_t from;
        std::size_t to;
        int order;  // at one place, a value before lines after it, and both before a removal
        const Replacement* replacement;
        std::uint32_t section;
    };
    constexpr int kValue = 0;
    constexpr int kLines = 1;
    constexpr int kRemoval = 2;
    std::vector<Piece> pieces;
    pieces.reserve(replaced.size() + addedTo.size() + joined.size());
    for (const auto& [start, r] : replaced) {
        pieces.push_back(Piece{r.from, r.to, kValue, &r, 0});
    }
    for (const auto& [index, added] : addedTo) {
        const IniDocument::Body& body = doc.BodyOf(doc.Sections()[index]);
        pieces.push_back(Piece{body.tailEnd, body.tailEnd, kLines, nullptr, index});
    }
    for (const Removal& r : joined) {
        pieces.push_back(Piece{r.from, r.to, kRemoval, nullptr, 0});
    }
    std::sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) {
        return a.from != b.from ? a.from < b.from : a.order < b.order;
    });

    std::vector<std::string_view>& out = result.pieces;
    out.reserve(2 * pieces.size() + 4 * (edits.size() + newSections.size()) + 3);
    const std::string_view all(bytes);
    std::size_t pos = 0;
    bool changed = !addedTo.empty() || !newSections.empty() || !joined.empty();
    // Whether a line end was put at the end of a text whose last line had none: the lines
    // after it take it as the line before theirs.
    bool endGotLineEnd = false;
    for (const Piece& p : pieces) {
        if (p.from < pos) {
            return OnePassResult{};  // within a removal: cannot be, but never written twice
        }
        out.push_back(all.substr(pos, p.from - pos));
        pos = p.to;
        if (p.order == kRemoval) {
            continue;
        }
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
