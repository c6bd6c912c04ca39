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

// The batch's section names, each once, with the first section of each name in the document.
class NameTable {
  public:
    NameTable() : slots_(kFirstSlots, 0) {}
    std::uint32_t Size() const { return static_cast<std::uint32_t>(names_.size()); }
    std::string_view Name(std::uint32_t n) const { return names_[n].name; }
    std::uint32_t Section(std::uint32_t n) const { return names_[n].section; }
    void Found(std::uint32_t n, std::uint32_t section) { names_[n].section = section; }

    // The name's place in the table, added when new; `name` without blanks around it.
    std::uint32_t Insert(std::string_view name) {
        const std::uint32_t hash = IniDocument::HashOfName(name);
        std::size_t slot = hash & (slots_.size() - 1);
        for (; slots_[slot] != 0; slot = (slot + 1) & (slots_.size() - 1)) {
            const Entry& e = names_[slots_[slot] - 1];
            if (e.hash == hash && dos::AsciiEqualIgnoreCase(e.name, name)) {
                return slots_[slot] - 1;
            }
        }
        names_.push_back(Entry{name, hash, kNone});
        slots_[slot] = Size();
        if (2 * names_.size() > slots_.size()) {
            Grow();
        }
        return Size() - 1;
    }
    // The place of a name of that hash, or kNone.
    std::uint32_t Find(std::uint32_t hash, std::string_view name) const {
        for (std::size_t slot = hash & (slots_.size() - 1); slots_[slot] != 0;
             slot = (slot + 1) & (slots_.size() - 1)) {
            const Entry& e = names_[slots_[slot] - 1];
            if (e.hash == hash && dos::AsciiEqualIgnoreCase(e.name, name)) {
                return slots_[slot] - 1;
            }
        }
        return kNone;
    }

  private:
    // Grown with the names a batch has, not sized by its edits: a table that stays small stays
    // in the cache.
    static constexpr std::size_t kFirstSlots = 64;

    struct Entry {
        std::string_view name;
        std::uint32_t hash;
        std::uint32_t section;
    };

    void Grow() {
        slots_.assign(2 * slots_.size(), 0);
        for (std::uint32_t n = 0; n < Size(); ++n) {
            std::size_t slot = names_[n].hash & (slots_.size() - 1);
            while (slots_[slot] != 0) {
                slot = (slot + 1) & (slots_.size() - 1);
            }
            slots_[slot] = n + 1;
        }
    }

    std::vector<Entry> names_;
    std::vector<std::uint32_t> slots_;  // a name's place + 1, 0 for a free slot
};

// Up to this many names the document's own look-up finds them.
constexpr std::uint32_t kLookedUpNames = 4;

}  // namespace

std::uint32_t FoldedHash(std::string_view name) {
    return IniDocument::HashOfName(TrimBlanks(name));
}

std::vector<ResolvedEdit> Resolve(const IniDocument& doc, std::span<const ProfileEdit> edits) {
    std::vector<ResolvedEdit> resolved(edits.size());
    // The sections the edits name, each name once, then found in the document: a few by its
    // look-up, more in one walk over its sections, which costs what building its look-up
    // would, and looks each up among the batch's names alone.
    NameTable names;
    for (std::size_t i = 0; i < edits.size(); ++i) {
        resolved[i].section = names.Insert(TrimBlanks(edits[i].section));  // its name until found
    }
    if (names.Size() <= kLookedUpNames) {
        for (std::uint32_t n = 0; n < names.Size(); ++n) {
            if (const IniDocument::Section* s = doc.FindSection(names.Name(n))) {
                names.Found(n, static_cast<std::uint32_t>(s - doc.Sections().data()));
            }
        }
    } else {
        std::size_t left = names.Size();
        const auto& sections = doc.Sections();
        for (std::size_t s = 0; s < sections.size() && left > 0; ++s) {
            const std::uint32_t n = names.Find(sections[s].hash, doc.SectionName(sections[s]));
            if (n != kNone && names.Section(n) == kNone) {
                names.Found(n, static_cast<std::uint32_t>(s));
                --left;
            }
        }
    }
    for (std::size_t i = 0; i < edits.size(); ++i) {
        const ProfileEdit& e = edits[i];
        ResolvedEdit& r = resolved[i];
        r.section = names.Section(r.section);
        if (r.section == kNone) {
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
