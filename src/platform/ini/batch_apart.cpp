#include "platform/ini/batch_apart.h"

#include "platform/dos/ascii_case.h"
#include "platform/ini/ini_text.h"

namespace platform::ini::batch {
namespace {

// A key of a section as a hash of both.
std::uint64_t PairHash(std::uint64_t section, std::uint64_t key) {
    return (section * 0x9E3779B97F4A7C15ull + 7) ^ key;
}

// A set of 64-bit hashes of at most `count` members, in open addressing: a look costs one
// probe or a few, where a sorted list's binary search costs a mispredicted branch per step.
class HashSet {
  public:
    explicit HashSet(std::size_t count) {
        std::size_t slots = 16;
        while (slots < 2 * count) {
            slots *= 2;
        }
        slots_.assign(slots, 0);
    }
    void Insert(std::uint64_t h) {
        h = Stored(h);
        std::size_t slot = Slot(h);
        while (slots_[slot] != 0 && slots_[slot] != h) {
            slot = (slot + 1) & (slots_.size() - 1);
        }
        slots_[slot] = h;
    }
    bool Contains(std::uint64_t h) const {
        h = Stored(h);
        for (std::size_t slot = Slot(h); slots_[slot] != 0;
             slot = (slot + 1) & (slots_.size() - 1)) {
            if (slots_[slot] == h) {
                return true;
            }
        }
        return false;
    }

  private:
    static std::uint64_t Stored(std::uint64_t h) { return h == 0 ? 1 : h; }  // 0: a free slot
    std::size_t Slot(std::uint64_t h) const {
        return static_cast<std::size_t>((h * 0x9E3779B97F4A7C15ull) >> 32) & (slots_.size() - 1);
    }
    std::vector<std::uint64_t> slots_;
};

}  // namespace

std::uint64_t FoldedHash(std::string_view name) {
    std::uint64_t h = 14695981039346656037ull;
    for (const char c : TrimBlanks(name)) {
        h ^= static_cast<unsigned char>(dos::AsciiLower(c));
        h *= 1099511628211ull;
    }
    return h ^ (h >> 29);
}

std::vector<ResolvedEdit> Resolve(const IniDocument& doc, std::span<const ProfileEdit> edits) {
    std::vector<ResolvedEdit> resolved(edits.size());
    for (std::size_t i = 0; i < edits.size(); ++i) {
        const ProfileEdit& e = edits[i];
        ResolvedEdit& r = resolved[i];
        if (const IniDocument::Section* s = doc.FindSection(e.section)) {
            r.section = static_cast<std::uint32_t>(s - doc.Sections().data());
        } else {
            r.sectionHash = FoldedHash(e.section);
        }
        if (e.kind != ProfileEdit::Kind::kDeleteSection) {
            r.keyHash = FoldedHash(e.key);
        }
    }
    return resolved;
}

bool EditsStayApart(std::span<const ProfileEdit> edits, std::span<const ResolvedEdit> resolved) {
    // The deletes' ids in a set of their own, and every other edit looked up among them: one
    // look in memory an edit, and a batch of sets alone looks up nothing.
    std::size_t deletes = 0;
    for (const ProfileEdit& e : edits) {
        deletes += e.kind != ProfileEdit::Kind::kSet ? 1 : 0;
    }
    if (deletes == 0) {
        return true;
    }
    HashSet deletedSections(deletes);
    HashSet deletedKeys(deletes);
    for (std::size_t i = 0; i < edits.size(); ++i) {
        if (edits[i].kind == ProfileEdit::Kind::kDeleteSection) {
            deletedSections.Insert(resolved[i].SectionId());
        } else if (edits[i].kind == ProfileEdit::Kind::kDeleteKey) {
            deletedKeys.Insert(PairHash(resolved[i].SectionId(), resolved[i].keyHash));
        }
    }
    for (std::size_t i = 0; i < edits.size(); ++i) {
        const ProfileEdit& e = edits[i];
        if (e.kind == ProfileEdit::Kind::kDeleteSection) {
            continue;
        }
        const ResolvedEdit& r = resolved[i];
        if (deletedSections.Contains(r.SectionId()) ||
            (e.kind == ProfileEdit::Kind::kSet &&
             deletedKeys.Contains(PairHash(r.SectionId(), r.keyHash)))) {
            return false;
        }
    }
    return true;
}

}  // namespace platform::ini::batch
