#include "platform/ini/batch_sets.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/dos/ascii_case.h"
#include "platform/ini/batch_apart.h"
#include "platform/ini/batch_lines.h"
#include "platform/ini/ini_encoding.h"
#include "platform/ini/ini_text.h"

namespace platform::ini {
namespace {

using batch::AddedLines;
using batch::kNone;
using batch::ResolvedEdit;
using batch::SectionLines;
using Kind = ProfileEdit::Kind;

// Whether a set's names and value can be spelt in a UTF-16 file. Every piece of a new text
// meets the text around it at an ASCII byte, so the text can be spelt when each piece can.
bool Spellable(const FileEncoding& encoding, const ProfileEdit& e) {
    const FileEncoding bare{encoding.kind, {}};
    return e.kind != Kind::kSet ||
           (EncodeFile(bare, e.section) && EncodeFile(bare, e.key) && EncodeFile(bare, e.value));
}

// A range of whole lines a delete removes.
struct Removal {
    std::size_t from;
    std::size_t to;
};

// The edits of the document's own sections, section deletes aside, grouped by section in file
// order and each group in the edits' order: a stable radix sort on the section's place.
std::vector<std::uint32_t> InFileOrder(std::span<const ProfileEdit> edits,
                                       std::span<const ResolvedEdit> resolved,
                                       std::size_t sections) {
    std::vector<std::uint32_t> order;
    order.reserve(edits.size());
    for (std::size_t i = 0; i < edits.size(); ++i) {
        if (resolved[i].section != kNone && edits[i].kind != Kind::kDeleteSection) {
            order.push_back(static_cast<std::uint32_t>(i));
        }
    }
    constexpr unsigned kDigitBits = 11;
    constexpr std::uint32_t kDigitMask = (1u << kDigitBits) - 1;
    std::vector<std::uint32_t> sorted(order.size());
    const auto bits = static_cast<unsigned>(std::bit_width(sections));
    for (unsigned shift = 0; shift < bits; shift += kDigitBits) {
        std::array<std::uint32_t, kDigitMask + 1> start{};
        for (const std::uint32_t i : order) {
            ++start[(resolved[i].section >> shift) & kDigitMask];
        }
        std::uint32_t sum = 0;
        for (std::uint32_t& count : start) {
            sum += std::exchange(count, sum);
        }
        for (const std::uint32_t i : order) {
            sorted[start[(resolved[i].section >> shift) & kDigitMask]++] = i;
        }
        order.swap(sorted);
    }
    return order;
}

// The new text as pieces in file order: the bytes between the places the edits change, and
// what goes there. A call returns false once the pass cannot be made; its pieces are then
// dropped.
class PieceList {
  public:
    PieceList(std::string_view all, std::string_view text, bool sectionsFollow,
              std::vector<std::string_view>& out)
        : all_(all), text_(text), sectionsFollow_(sectionsFollow), out_(out) {}

    bool Changed() const { return changed_; }
    std::vector<std::string_view>& Out() { return out_; }

    // The text from `from` to `to` replaced by `value`.
    bool Value(std::size_t from, std::size_t to, std::string_view value) {
        if (!Put(from, to)) {
            return false;
        }
        changed_ = changed_ || all_.substr(from, to - from) != value;
        out_.push_back(value);
        return true;
    }
    // The text up to `at`, where the caller's lines go next.
    bool Insert(std::size_t at) {
        changed_ = true;
        return Put(at, at);
    }
    // Removals next to each other are one, as a delete joins them.
    bool Remove(std::size_t from, std::size_t to) {
        changed_ = true;
        if (pending_ && pendingTo_ == from) {
            pendingTo_ = to;
            return true;
        }
        if (!MakePending()) {
            return false;
        }
        pending_ = true;
        pendingFrom_ = from;
        pendingTo_ = to;
        return true;
    }
    // The text up to the end of the contents.
    bool Finish() {
        if (!MakePending()) {
            return false;
        }
        out_.push_back(all_.substr(pos_, text_.size() - pos_));
        return true;
    }

  private:
    bool Put(std::size_t from, std::size_t to) { return MakePending() && Gap(from, to); }
    bool Gap(std::size_t from, std::size_t to) {
        if (from < pos_) {
            return false;  // within an earlier piece: cannot be, but never written twice
        }
        out_.push_back(all_.substr(pos_, from - pos_));
        pos_ = to;
        return true;
    }
    // Made one by one, a removal between a line ending in CR and one beginning with LF takes
    // that CR instead of its own last line end, and one from the start of the text may change
    // its first line end or its mark: those, and a removal at the end where a new section
    // goes, are made one by one.
    bool MakePending() {
        if (!pending_) {
            return true;
        }
        pending_ = false;
        if (pendingFrom_ == 0 ||
            (text_[pendingFrom_ - 1] == '\r' && pendingTo_ < text_.size() &&
             text_[pendingTo_] == '\n') ||
            (pendingTo_ == text_.size() && sectionsFollow_)) {
            return false;
        }
        return Gap(pendingFrom_, pendingTo_);
    }

    std::string_view all_;
    std::string_view text_;
    bool sectionsFollow_;
    std::vector<std::string_view>& out_;
    std::size_t pos_ = 0;
    bool changed_ = false;
    bool pending_ = false;
    std::size_t pendingFrom_ = 0;
    std::size_t pendingTo_ = 0;
};

struct NewSection {
    const std::string_view* section;
    AddedLines::Chain added;
    std::uint32_t nextSameHash = kNone;  // another new section whose name has the same hash
};

// One pass of a batch. A set changes only what it sets: a key's value, a key line after the
// last non-blank line of the first section of its name, or a section at the end. A delete
// removes whole lines. None turns a line into a header or a key line into another, so each edit
// finds what it would find one by one in the document as read, or among the lines the sets
// before it added; where a delete would move what a set finds (the last lines of a section that
// gets a key, the end of the text where a section goes), the edits are made one by one.
//
// The edits of each section of the document are made together, section by section in file
// order, so that each section's lines are indexed once and the new text comes out in order.
class OnePass {
  public:
    OnePass(const IniDocument& doc, std::span<const ProfileEdit> edits,
            std::span<const ResolvedEdit> resolved)
        : doc_(doc),
          edits_(edits),
          resolved_(resolved),
          all_(doc.Bytes()),
          text_(all_.substr(0, doc.LogicalEnd())),
          delta_(edits.size(), 0),
          added_(edits),
          lines_(doc) {}

    OnePassResult Make() {
        OnePassResult result;
        MakeNewSections();
        FindSectionRemovals();
        PieceList pieces(all_, text_, !newSections_.empty(), result.pieces);
        result.pieces.reserve(2 * edits_.size() + 5 * newSections_.size() + 8);
        if (!EditDocumentSections(pieces) || !pieces.Finish() || !StaysWithinTheLimit()) {
            return OnePassResult{};
        }
        AppendNewSections(result.pieces);
        result.pieces.push_back(all_.substr(text_.size()));
        result.text = added_.TakeText();
        result.made = true;
        result.changed = pieces.Changed() || !newSections_.empty();
        if (!result.changed) {
            result.pieces.clear();
        }
        return result;
    }

  private:
    static constexpr long long kEolSize = 2;  // at most, for the size on the way

    // The sets in sections the document lacks, in order: those sections go at the end.
    void MakeNewSections() {
        std::unordered_map<std::uint64_t, std::uint32_t> newByHash;  // the last of each hash
        for (std::size_t i = 0; i < edits_.size(); ++i) {
            const ProfileEdit& e = edits_[i];
            const ResolvedEdit& r = resolved_[i];
            if (r.section != kNone || e.kind != Kind::kSet) {
                continue;  // a delete there finds nothing
            }
            const std::string_view sectionName = TrimBlanks(e.section);
            const auto head = newByHash.find(r.sectionHash);
            std::uint32_t found = head != newByHash.end() ? head->second : kNone;
            while (found != kNone && !dos::AsciiEqualIgnoreCase(
                                         TrimBlanks(*newSections_[found].section), sectionName)) {
                found = newSections_[found].nextSameHash;
            }
            if (found == kNone) {
                found = static_cast<std::uint32_t>(newSections_.size());
                newSections_.push_back(
                    NewSection{&e.section, {}, head != newByHash.end() ? head->second : kNone});
                newByHash[r.sectionHash] = found;
                delta_[i] += static_cast<long long>(e.section.size()) + 2 + 2 * kEolSize;
            }
            delta_[i] += Set(AddedLines::NewOwner(found), newSections_[found].added, i, kEolSize);
        }
    }

    // A set among the lines a section got: the size it adds.
    long long Set(std::uint32_t owner, AddedLines::Chain& chain, std::size_t edit,
                  long long eolSize) {
        const ProfileEdit& e = edits_[edit];
        const std::uint32_t hash = resolved_[edit].keyHash;
        if (batch::AddedLine* l = added_.Find(chain, owner, hash, TrimBlanks(e.key))) {
            const auto size =
                static_cast<long long>(e.value.size()) - static_cast<long long>(l->value->size());
            l->value = &e.value;
            return size;
        }
        added_.Add(chain, batch::AddedLine{&e.key, &e.value, owner, hash});
        return static_cast<long long>(e.key.size()) + 1 + static_cast<long long>(e.value.size()) +
               eolSize;
    }

    // Every section of each name a delete names, the first and those of the same name after
    // it, in file order.
    void FindSectionRemovals() {
        // The sections whose name has the hash of a deleted section's, in one walk.
        std::unordered_map<std::uint32_t, std::vector<std::uint32_t>> sameHash;
        for (std::size_t i = 0; i < edits_.size(); ++i) {
            if (edits_[i].kind == Kind::kDeleteSection && resolved_[i].section != kNone) {
                sameHash.try_emplace(doc_.Sections()[resolved_[i].section].hash);
            }
        }
        if (sameHash.empty()) {
            return;
        }
        const auto& sections = doc_.Sections();
        for (std::size_t s = 0; s < sections.size(); ++s) {
            if (const auto it = sameHash.find(sections[s].hash); it != sameHash.end()) {
                it->second.push_back(static_cast<std::uint32_t>(s));
            }
        }
        std::vector<unsigned char> deleted(sections.size(), 0);
        for (std::size_t i = 0; i < edits_.size(); ++i) {
            const std::uint32_t first = resolved_[i].section;
            if (edits_[i].kind != Kind::kDeleteSection || first == kNone || deleted[first] != 0) {
                continue;  // none of that name, or gone already
            }
            deleted[first] = 1;
            const std::string_view name = doc_.SectionName(sections[first]);
            for (const std::uint32_t s : sameHash[sections[first].hash]) {
                if (dos::AsciiEqualIgnoreCase(doc_.SectionName(sections[s]), name)) {
                    IniDocument::KeyLineWalk walk(doc_, sections[s]);
                    for (IniDocument::Key key{}; walk.Next(key);) {
                    }
                    removals_.push_back(Removal{sections[s].headerStart, walk.TailEnd()});
                    delta_[i] -= static_cast<long long>(walk.TailEnd() - sections[s].headerStart);
                }
            }
        }
        std::sort(removals_.begin(), removals_.end(),
                  [](const Removal& a, const Removal& b) { return a.from < b.from; });
    }

    bool EditDocumentSections(PieceList& pieces) {
        const std::vector<std::uint32_t> order =
            InFileOrder(edits_, resolved_, doc_.Sections().size());
        auto removal = removals_.cbegin();
        for (std::size_t from = 0; from < order.size();) {
            const std::uint32_t section = resolved_[order[from]].section;
            std::size_t to = from + 1;
            while (to < order.size() && resolved_[order[to]].section == section) {
                ++to;
            }
            const IniDocument::Section& s = doc_.Sections()[section];
            for (; removal != removals_.cend() && removal->from < s.headerStart; ++removal) {
                if (!pieces.Remove(removal->from, removal->to)) {
                    return false;
                }
            }
            if (!EditSection(section, order, from, to, pieces)) {
                return false;
            }
            from = to;
        }
        for (; removal != removals_.cend(); ++removal) {
            if (!pieces.Remove(removal->from, removal->to)) {
                return false;
            }
        }
        return true;
    }

    // The edits are taken in file order and their records and text lie in the order of the
    // script: those a few edits ahead are asked for early, so that the memory's latency is not
    // waited for at each edit.
    void FetchAhead(const std::vector<std::uint32_t>& order, std::size_t at) const {
        constexpr std::size_t kAhead = 8;
        if (at + 2 * kAhead < order.size()) {
            __builtin_prefetch(&edits_[order[at + 2 * kAhead]]);
        }
        if (at + kAhead < order.size()) {
            const ProfileEdit& e = edits_[order[at + kAhead]];
            __builtin_prefetch(e.key.data());
            __builtin_prefetch(e.value.data());
        }
    }

    // The edits order[from, to) of one section of the document, in their order, then its new
    // pieces.
    bool EditSection(std::uint32_t section, const std::vector<std::uint32_t>& order,
                     std::size_t from, std::size_t to, PieceList& pieces) {
        lines_.Start(doc_.Sections()[section]);
        AddedLines::Chain added;
        const IniDocument::Body& body = lines_.Body();
        for (std::size_t at = from; at < to; ++at) {
            FetchAhead(order, at);
            const std::uint32_t i = order[at];
            const ProfileEdit& e = edits_[i];
            const std::uint32_t hash = resolved_[i].keyHash;
            const std::string_view keyName = TrimBlanks(e.key);
            const std::uint32_t k = lines_.Find(hash, keyName);
            if (e.kind == Kind::kDeleteKey) {
                if (k == kNone || lines_.Gone(k) != 0) {
                    continue;  // none of that name, or gone already
                }
                lines_.ForEachNamed(hash, keyName, [&](std::uint32_t line) {
                    lines_.Gone(line) = 1;
                    const IniDocument::Key& key = body.keys[line];
                    delta_[i] -=
                        static_cast<long long>(NextLineStart(text_, key.lineEnd) - key.lineStart);
                });
            } else if (k != kNone) {
                const std::string_view*& value = lines_.Value(k);
                const std::size_t oldSize =
                    value != nullptr ? value->size() : doc_.KeyValue(body.keys[k]).size();
                value = &e.value;
                delta_[i] =
                    static_cast<long long>(e.value.size()) - static_cast<long long>(oldSize);
            } else {
                delta_[i] = Set(section, added, i, 2 * kEolSize);
            }
        }
        for (std::uint32_t k = 0; k < body.keys.size(); ++k) {
            const IniDocument::Key& key = body.keys[k];
            if (lines_.Gone(k) != 0) {
                const std::size_t next = NextLineStart(text_, key.lineEnd);
                if (next == body.tailEnd && added.first != kNone) {
                    return false;  // the section's new keys go after another line one by one
                }
                if (!pieces.Remove(key.lineStart, next)) {
                    return false;
                }
            } else if (const std::string_view* value = lines_.Value(k)) {
                if (!pieces.Value(doc_.ValueStart(key), doc_.ValueEnd(key), *value)) {
                    return false;
                }
            }
        }
        if (added.first == kNone) {
            return true;
        }
        // A set adds a line only after every line was looked at, so the tail is known.
        if (!lines_.Whole() || !pieces.Insert(body.tailEnd)) {
            return false;
        }
        if (body.tailHasLineEnd) {
            added_.Append(pieces.Out(), added, LineEndBefore(text_, body.tailEnd));
        } else {
            pieces.Out().push_back(doc_.LineEnd());
            endGotLineEnd_ = true;
            added_.Append(pieces.Out(), added, doc_.LineEnd());
        }
        return true;
    }

    // Made one by one, a write on the way to a text above the limit would be refused.
    bool StaysWithinTheLimit() const {
        auto size = static_cast<long long>(all_.size());
        for (const long long d : delta_) {
            size += d;
            if (size > static_cast<long long>(IniDocument::kMaxSize)) {
                return false;
            }
        }
        return true;
    }

    void AppendNewSections(std::vector<std::string_view>& out) {
        if (newSections_.empty()) {
            return;
        }
        std::string_view eol = LineEndBefore(text_, text_.size());
        if (eol.empty()) {
            eol = doc_.LineEnd();
            // Where a line end was put at the end of a text whose last line had none, the new
            // sections take it as the line before theirs.
            if (!text_.empty() && !endGotLineEnd_) {
                out.push_back(eol);
            }
        }
        for (const NewSection& n : newSections_) {
            out.insert(out.end(), {"[", *n.section, "]", eol});
            added_.Append(out, n.added, eol);
        }
    }

    const IniDocument& doc_;
    std::span<const ProfileEdit> edits_;
    std::span<const ResolvedEdit> resolved_;
    std::string_view all_;
    std::string_view text_;
    std::vector<long long> delta_;  // what each edit adds to the size of the text
    AddedLines added_;
    SectionLines lines_;
    std::vector<NewSection> newSections_;
    std::vector<Removal> removals_;  // of whole sections, in file order
    bool endGotLineEnd_ = false;
};

}  // namespace

OnePassResult ApplyEditsInOnePass(const IniDocument& doc, std::span<const ProfileEdit> edits) {
    const std::vector<ResolvedEdit> resolved = batch::Resolve(doc, edits);
    if (!batch::EditsStayApart(edits, resolved)) {
        return OnePassResult{};
    }
    if (doc.Encoding().IsUtf16()) {
        for (const ProfileEdit& e : edits) {
            if (!Spellable(doc.Encoding(), e)) {
                return OnePassResult{};  // one by one, that edit refuses the batch
            }
        }
    }
    return OnePass(doc, edits, resolved).Make();
}

}  // namespace platform::ini
