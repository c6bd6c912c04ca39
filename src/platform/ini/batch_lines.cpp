/*
 * Keeps the key lines that sets add and reads a section's existing ones no further than a look-up
 * needs. Added lines lie in one vector, linked by index into a chain per section; a chain that
 * outgrows a short walk also enters a hash index shared by all chains. Existing lines are taken
 * one at a time after Start, until a look-up has to know them all. Added lines only point at the
 * edits' keys and values, so the edits must outlive them.
 */
#include "platform/ini/batch_lines.h"

#include "platform/ini/ini_text.h"

namespace platform::ini::batch {

AddedLines::AddedLines(std::span<const ProfileEdit> edits) {
    for (const ProfileEdit& e : edits) {
        sets_ += e.kind == ProfileEdit::Kind::kSet ? 1 : 0;
    }
}

// The mask needs a slot count that is a power of two and not zero, so Index allocates the table
// before it asks for a slot.
std::size_t AddedLines::Slot(std::uint32_t owner, std::uint32_t hash) const {
    const std::uint64_t h = (owner * 0x9E3779B97F4A7C15ull) ^ hash;
    return static_cast<std::size_t>((h * 0xFF51AFD7ED558CCDull) >> 32) & (slots_.size() - 1);
}

AddedLine* AddedLines::Find(const Chain& chain, std::uint32_t owner, std::uint32_t hash,
                            std::string_view name) {
    // A chain this short has no line in the index, so only the walk can find its names.
    if (chain.count <= kWalked) {
        for (std::uint32_t i = chain.first; i != kNone; i = lines_[i].next) {
            if (lines_[i].hash == hash &&
                dos::AsciiEqualIgnoreCase(TrimBlanks(*lines_[i].key), name)) {
                return &lines_[i];
            }
        }
        return nullptr;
    }
    for (std::size_t slot = Slot(owner, hash); slots_[slot] != 0;
         slot = (slot + 1) & (slots_.size() - 1)) {
        const AddedLine& last = lines_[slots_[slot] - 1];
        if (last.owner != owner || last.hash != hash) {
            continue;  // a slot holds the lines of one owner and hash
        }
        for (std::uint32_t i = slots_[slot] - 1; i != kNone; i = lines_[i].sameSlot) {
            if (dos::AsciiEqualIgnoreCase(TrimBlanks(*lines_[i].key), name)) {
                return &lines_[i];
            }
        }
        // Lines of one owner and hash all hang from a single slot, so no later slot can hold the
        // name.
        return nullptr;
    }
    return nullptr;
}

void AddedLines::Index(std::uint32_t line) {
    if (slots_.empty()) {
        // At least twice as many slots as sets, so free ones remain to end every probe: 100 sets
        // give 256 slots.
        std::size_t slots = 16;
        while (slots < 2 * sets_) {
            slots *= 2;
        }
        slots_.assign(slots, 0);
    }
    AddedLine& l = lines_[line];
    std::size_t slot = Slot(l.owner, l.hash);
    while (slots_[slot] != 0) {
        const AddedLine& other = lines_[slots_[slot] - 1];
        if (other.owner == l.owner && other.hash == l.hash) {
            // The new line becomes the head of its slot and links back to the earlier one; their
            // names differ but share a hash.
            l.sameSlot = slots_[slot] - 1;
            break;
        }
        slot = (slot + 1) & (slots_.size() - 1);
    }
    slots_[slot] = line + 1;
}

void AddedLines::Add(Chain& chain, AddedLine line) {
    if (lines_.empty()) {
        lines_.reserve(sets_);  // room not yet used costs nothing
    }
    const auto index = static_cast<std::uint32_t>(lines_.size());
    lines_.push_back(line);
    if (chain.last == kNone) {
        chain.first = index;
    } else {
        lines_[chain.last].next = index;
    }
    chain.last = index;
    ++chain.count;
    // The ninth line brings the first eight into the index with it; from the tenth on, each line
    // enters alone. Find switches at the same count.
    if (chain.count == kWalked + 1) {
        for (std::uint32_t i = chain.first; i != kNone; i = lines_[i].next) {
            Index(i);  // the chain grew past a walk
        }
    } else if (chain.count > kWalked + 1) {
        Index(index);
    }
}

char* AddedLines::Room(std::size_t bytes) {
    // What is left of the old block is given up. Earlier pieces stay valid, since growing `text_`
    // moves the pointers and not the blocks.
    if (bytes > room_) {
        const std::size_t size = std::max(kTextBlock, bytes);
        text_.push_back(std::make_unique_for_overwrite<char[]>(size));
        free_ = text_.back().get();
        room_ = size;
    }
    char* at = free_;
    free_ += bytes;
    room_ -= bytes;
    return at;
}

void AddedLines::Append(std::vector<std::string_view>& out, const Chain& chain,
                        std::string_view eol) {
    std::size_t bytes = 0;
    for (std::uint32_t i = chain.first; i != kNone; i = lines_[i].next) {
        bytes += lines_[i].key->size() + 1 + lines_[i].value->size() + eol.size();
    }
    // Even an empty key and value count one byte for the "=", so zero means an empty chain.
    if (bytes == 0) {
        return;
    }
    char* const start = Room(bytes);
    char* at = start;
    for (std::uint32_t i = chain.first; i != kNone; i = lines_[i].next) {
        at = std::copy(lines_[i].key->begin(), lines_[i].key->end(), at);
        *at++ = '=';
        at = std::copy(lines_[i].value->begin(), lines_[i].value->end(), at);
        at = std::copy(eol.begin(), eol.end(), at);
    }
    out.emplace_back(start, bytes);
}

// Clearing keeps the vectors' memory for the next section. The tail fields in `body_` still hold
// the last section's values until WalkOne reaches the end.
void SectionLines::Start(const IniDocument::Section& s) {
    walk_.emplace(doc_, s);
    whole_ = false;
    body_.keys.clear();
    named_.clear();
    values_.clear();
    gone_.clear();
}

bool SectionLines::WalkOne() {
    IniDocument::Key key{};
    if (!walk_->Next(key)) {
        body_.tailEnd = walk_->TailEnd();
        body_.tailHasLineEnd = walk_->TailHasLineEnd();
        whole_ = true;
        if (named_.size() > kSortedFrom) {
            // Pairs sort by hash, then by line, so lines of equal hash stay in file order.
            // `values_` and `gone_` go by line number and are not disturbed.
            std::sort(named_.begin(), named_.end());
        }
        return false;
    }
    body_.keys.push_back(key);
    named_.emplace_back(FoldedHash(doc_.KeyName(key)),
                        static_cast<std::uint32_t>(body_.keys.size() - 1));
    values_.push_back(nullptr);
    gone_.push_back(0);
    return true;
}

void SectionLines::WalkAll() {
    while (!whole_ && WalkOne()) {
    }
}

std::uint32_t SectionLines::Find(std::uint32_t hash, std::string_view name) {
    if (!whole_) {
        // The lines walked so far are in file order, and few.
        for (std::uint32_t k = 0; k < named_.size(); ++k) {
            if (Named(k, hash, name)) {
                return k;
            }
        }
        // Stops once 33 lines are taken without a match; WalkAll then reads the rest and sorts.
        while (named_.size() <= kSortedFrom && WalkOne()) {
            const auto k = static_cast<std::uint32_t>(named_.size() - 1);
            if (Named(k, hash, name)) {
                return k;
            }
        }
        WalkAll();
    }
    std::uint32_t found = kNone;
    ForEachOfHash(hash, [&](std::uint32_t k) {
        if (dos::AsciiEqualIgnoreCase(doc_.KeyName(body_.keys[k]), name)) {
            found = k;
            // Stops at the first match, so a repeated key resolves to its earliest line.
            return false;
        }
        return true;
    });
    return found;
}

}  // namespace platform::ini::batch
