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
#include "platform/ini/batch_apart.h"
#include "platform/ini/ini_encoding.h"
#include "platform/ini/ini_text.h"

namespace platform::ini {
namespace {

using batch::FoldedHash;
using batch::kNone;
using batch::ResolvedEdit;

// A key line a set added: `key` as the edit gave it, so that the line reads back as written.
// The lines of one section are a chain in the batch's list of added lines, in the order of the
// sets.
struct AddedLine {
    const std::string* key;
    const std::string* value;
    std::uint64_t hash;  // of the key's name
    std::uint32_t next = kNone;
};

struct AddedLines {
    std::uint32_t first = kNone;
    std::uint32_t last = kNone;
};

AddedLine* FindAdded(std::vector<AddedLine>& lines, const AddedLines& added, std::uint64_t hash,
                     std::string_view name) {
    for (std::uint32_t i = added.first; i != kNone; i = lines[i].next) {
        AddedLine& l = lines[i];
        if (l.hash == hash && dos::AsciiEqualIgnoreCase(TrimBlanks(*l.key), name)) {
            return &l;
        }
    }
    return nullptr;
}

void AddLine(std::vector<AddedLine>& lines, AddedLines& added, AddedLine line) {
    const auto index = static_cast<std::uint32_t>(lines.size());
    lines.push_back(line);
    if (added.last == kNone) {
        added.first = index;
    } else {
        lines[added.last].next = index;
    }
    added.last = index;
}

void AppendLines(std::vector<std::string_view>& out, const std::vector<AddedLine>& lines,
                 const AddedLines& added, std::string_view eol) {
    for (std::uint32_t i = added.first; i != kNone; i = lines[i].next) {
        out.push_back(*lines[i].key);
        out.push_back("=");
        out.push_back(*lines[i].value);
        out.push_back(eol);
    }
}

struct NewSection {
    const std::string* section;
    AddedLines added;
    std::uint32_t nextSameHash = kNone;  // another new section whose name has the same hash
};

// A section of the document that the batch's edits name: its key lines looked up by their
// names' hashes, indexed once on the first edit that needs them, and what the edits do there.
struct TouchedSection {
    std::uint32_t index = 0;  // in the document's sections
    const IniDocument::Body* body = nullptr;
    // The key lines' places in the batch's shared lists (keyNames sorted by hash, then by line;
    // keyValues and keyGone by line), kNone until indexed.
    std::uint32_t keysFrom = kNone;
    AddedLines added;
    bool deleted = false;
    bool tailRemoved = false;  // its last key line goes
};

// The document's sections as the batch sees them, and the key lines of those it names: one
// index built as the edits need it, so that each edit costs one hash of each name and a look
// in a few lines, however often its section is named.
class TouchedSections {
  public:
    explicit TouchedSections(const IniDocument& doc, std::size_t edits) : doc_(doc) {
        // Room for what a batch of that size names in a file of small sections: memory not
        // yet used costs nothing, where growing would copy and touch it twice.
        stateOf_.reserve(edits);
        states_.reserve(edits);
        keyNames_.reserve(kKeysPerEdit * edits);
        keyValues_.reserve(kKeysPerEdit * edits);
        keyGone_.reserve(kKeysPerEdit * edits);
    }

    TouchedSection& Of(std::uint32_t index) {
        const auto [it, added] =
            stateOf_.try_emplace(index, static_cast<std::uint32_t>(states_.size()));
        if (added) {
            states_.push_back(TouchedSection{});
            states_.back().index = index;
        }
        return states_[it->second];
    }

    std::vector<TouchedSection>& All() { return states_; }

    const IniDocument::Body& Body(TouchedSection& t) {
        if (t.body == nullptr) {
            t.body = &doc_.BodyOf(doc_.Sections()[t.index]);
        }
        return *t.body;
    }

    // The first key line of that name (its index in the body), or kNone.
    std::uint32_t FindKey(TouchedSection& t, std::uint64_t hash, std::string_view name) {
        std::uint32_t found = kNone;
        ForEachOfHash(t, hash, [&](std::uint32_t k) {
            if (dos::AsciiEqualIgnoreCase(doc_.KeyName(t.body->keys[k]), name)) {
                found = k;
                return false;
            }
            return true;
        });
        return found;
    }

    // Calls `line` with each key line of that name from `first` on, in file order.
    template <typename OnLine>
    void ForEachNamed(TouchedSection& t, std::uint64_t hash, std::string_view name,
                      std::uint32_t first, OnLine&& line) {
        ForEachOfHash(t, hash, [&](std::uint32_t k) {
            const IniDocument::Key& key = t.body->keys[k];
            if (k >= first && dos::AsciiEqualIgnoreCase(doc_.KeyName(key), name)) {
                line(key);
            }
            return true;
        });
    }

    // The value a set gave the key line, null when none did.
    const std::string*& Value(const TouchedSection& t, std::uint32_t key) {
        return keyValues_[t.keysFrom + key];
    }
    unsigned char& Gone(const TouchedSection& t, std::uint32_t key) {
        return keyGone_[t.keysFrom + key];
    }

  private:
    static constexpr std::size_t kKeysPerEdit = 16;
    using Named = std::pair<std::uint64_t, std::uint32_t>;  // hash of the name, line
    // Above this many key lines a section's names are sorted by hash; below, a walk over the
    // hashes costs less than the sort.
    static constexpr std::size_t kSortedFrom = 32;

    // Calls `key` with each key line whose name has that hash, in file order, while it returns
    // true.
    template <typename OnKey>
    void ForEachOfHash(TouchedSection& t, std::uint64_t hash, OnKey&& key) {
        const auto& keys = Body(t).keys;
        if (t.keysFrom == kNone) {
            t.keysFrom = static_cast<std::uint32_t>(keyNames_.size());
            for (std::size_t k = 0; k < keys.size(); ++k) {
                keyNames_.emplace_back(FoldedHash(doc_.KeyName(keys[k])),
                                       static_cast<std::uint32_t>(k));
            }
            if (keys.size() > kSortedFrom) {
                std::sort(keyNames_.begin() + t.keysFrom, keyNames_.end());
            }
            keyValues_.resize(keyNames_.size(), nullptr);
            keyGone_.resize(keyNames_.size(), 0);
        }
        const auto begin = keyNames_.cbegin() + t.keysFrom;
        const auto end = begin + static_cast<std::ptrdiff_t>(keys.size());
        if (keys.size() <= kSortedFrom) {
            for (auto it = begin; it != end; ++it) {
                if (it->first == hash && !key(it->second)) {
                    return;
                }
            }
            return;
        }
        for (auto it = std::lower_bound(begin, end, Named{hash, 0}); it != end && it->first == hash;
             ++it) {
            if (!key(it->second)) {
                return;
            }
        }
    }

    const IniDocument& doc_;
    std::unordered_map<std::uint32_t, std::uint32_t> stateOf_;  // by the section's index
    std::vector<TouchedSection> states_;
    std::vector<Named> keyNames_;
    std::vector<const std::string*> keyValues_;
    std::vector<unsigned char> keyGone_;
};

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
    const std::vector<ResolvedEdit> resolved = batch::Resolve(doc, edits);
    if (!batch::EditsStayApart(edits, resolved)) {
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
    TouchedSections touched(doc, edits.size());
    std::vector<AddedLine> addedLines;
    addedLines.reserve(edits.size());
    // Key lines whose value a set replaces, by their section and line.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> replaced;
    std::vector<NewSection> newSections;
    std::unordered_map<std::uint64_t, std::uint32_t> newByHash;  // the last of each hash
    std::vector<Removal> removals;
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
    for (std::size_t i = 0; i < edits.size(); ++i) {
        const ProfileEdit& e = edits[i];
        const ResolvedEdit& r = resolved[i];
        if (e.kind == ProfileEdit::Kind::kDeleteSection) {
            if (r.section == kNone) {
                continue;  // none of that name
            }
            TouchedSection& t = touched.Of(r.section);
            if (t.deleted) {
                continue;  // gone already
            }
            t.deleted = true;
            const IniDocument::Section& first = doc.Sections()[r.section];
            if (!sameHashMade) {
                // One walk over the sections for the names of every delete of a section.
                for (std::size_t j = 0; j < edits.size(); ++j) {
                    if (edits[j].kind == ProfileEdit::Kind::kDeleteSection &&
                        resolved[j].section != kNone) {
                        sameHash.try_emplace(doc.Sections()[resolved[j].section].hash);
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
            for (const std::uint32_t index : sameHash[first.hash]) {
                const IniDocument::Section& s = doc.Sections()[index];
                if (dos::AsciiEqualIgnoreCase(doc.SectionName(s), doc.SectionName(first))) {
                    remove(s.headerStart, doc.BodyOf(s).tailEnd);
                }
            }
            continue;
        }
        const std::string_view keyName = TrimBlanks(e.key);
        if (e.kind == ProfileEdit::Kind::kDeleteKey) {
            if (r.section == kNone) {
                continue;
            }
            TouchedSection& t = touched.Of(r.section);
            const std::uint32_t first = touched.FindKey(t, r.keyHash, keyName);
            if (first == kNone || touched.Gone(t, first) != 0) {
                continue;  // none of that name, or gone already
            }
            touched.Gone(t, first) = 1;
            const std::uint32_t tailEnd = touched.Body(t).tailEnd;
            touched.ForEachNamed(t, r.keyHash, keyName, first, [&](const IniDocument::Key& line) {
                std::size_t next = line.lineEnd;
                if (next < text.size()) {
                    next += (text[next] == '\r' && next + 1 < text.size() && text[next + 1] == '\n')
                                ? 2
                                : 1;
                }
                remove(line.lineStart, next);
                if (next == tailEnd) {
                    t.tailRemoved = true;
                }
            });
            continue;
        }
        const long long lineSize =
            static_cast<long long>(e.key.size()) + 1 + static_cast<long long>(e.value.size());
        if (r.section != kNone) {
            TouchedSection& t = touched.Of(r.section);
            if (const std::uint32_t k = touched.FindKey(t, r.keyHash, keyName); k != kNone) {
                const std::string*& value = touched.Value(t, k);
                if (value == nullptr) {
                    replaced.emplace_back(static_cast<std::uint32_t>(&t - touched.All().data()), k);
                }
                const std::size_t oldSize =
                    value != nullptr ? value->size() : doc.KeyValue(t.body->keys[k]).size();
                value = &e.value;
                size += static_cast<long long>(e.value.size()) - static_cast<long long>(oldSize);
            } else if (AddedLine* l = FindAdded(addedLines, t.added, r.keyHash, keyName)) {
                size += static_cast<long long>(e.value.size()) -
                        static_cast<long long>(l->value->size());
                l->value = &e.value;
            } else {
                AddLine(addedLines, t.added, AddedLine{&e.key, &e.value, r.keyHash});
                size += lineSize + 2 * eolSize;
            }
        } else {
            const std::string_view sectionName = TrimBlanks(e.section);
            const auto head = newByHash.find(r.sectionHash);
            std::uint32_t found = head != newByHash.end() ? head->second : kNone;
            while (found != kNone && !dos::AsciiEqualIgnoreCase(
                                         TrimBlanks(*newSections[found].section), sectionName)) {
                found = newSections[found].nextSameHash;
            }
            if (found == kNone) {
                found = static_cast<std::uint32_t>(newSections.size());
                newSections.push_back(
                    NewSection{&e.section, {}, head != newByHash.end() ? head->second : kNone});
                newByHash[r.sectionHash] = found;
                size += static_cast<long long>(e.section.size()) + 2 + 2 * eolSize;
            }
            NewSection& n = newSections[found];
            if (AddedLine* l = FindAdded(addedLines, n.added, r.keyHash, keyName)) {
                size += static_cast<long long>(e.value.size()) -
                        static_cast<long long>(l->value->size());
                l->value = &e.value;
            } else {
                AddLine(addedLines, n.added, AddedLine{&e.key, &e.value, r.keyHash});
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
    bool linesAdded = false;
    for (const TouchedSection& t : touched.All()) {
        if (t.added.first != kNone) {
            linesAdded = true;
            if (t.tailRemoved) {
                return result;  // the section's new keys go after another line one by one
            }
        }
    }

    // What goes where: replaced values, added lines and removals by their place in the text,
    // and the new sections at its end, after the lines added to the last section there.
    struct Piece {
        std::size_t from;
        std::size_t to;
        int order;  // at one place, a value before lines after it, and both before a removal
        const std::string* value;
        const TouchedSection* section;
    };
    constexpr int kValue = 0;
    constexpr int kLines = 1;
    constexpr int kRemoval = 2;
    std::vector<Piece> pieces;
    pieces.reserve(replaced.size() + touched.All().size() + joined.size());
    for (const auto& [state, key] : replaced) {
        const TouchedSection& t = touched.All()[state];
        const IniDocument::Key& k = t.body->keys[key];
        pieces.push_back(
            Piece{doc.ValueStart(k), doc.ValueEnd(k), kValue, touched.Value(t, key), nullptr});
    }
    for (const TouchedSection& t : touched.All()) {
        if (t.added.first != kNone) {
            pieces.push_back(Piece{t.body->tailEnd, t.body->tailEnd, kLines, nullptr, &t});
        }
    }
    for (const Removal& r : joined) {
        pieces.push_back(Piece{r.from, r.to, kRemoval, nullptr, nullptr});
    }
    std::sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) {
        return a.from != b.from ? a.from < b.from : a.order < b.order;
    });

    std::vector<std::string_view>& out = result.pieces;
    out.reserve(2 * pieces.size() + 4 * (edits.size() + newSections.size()) + 3);
    const std::string_view all(bytes);
    std::size_t pos = 0;
    bool changed = linesAdded || !newSections.empty() || !joined.empty();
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
        if (p.value != nullptr) {
            changed = changed || all.substr(p.from, p.to - p.from) != *p.value;
            out.push_back(*p.value);
            continue;
        }
        const IniDocument::Body& body = *p.section->body;
        if (body.tailHasLineEnd) {
            AppendLines(out, addedLines, p.section->added, LineEndBefore(text, body.tailEnd));
        } else {
            out.push_back(doc.LineEnd());
            endGotLineEnd = true;
            AppendLines(out, addedLines, p.section->added, doc.LineEnd());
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
            AppendLines(out, addedLines, n.added, eol);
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
