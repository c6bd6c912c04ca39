#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dos/ascii_case.h"
#include "platform/ini/batch_apart.h"
#include "platform/ini/ini_document.h"
#include "platform/ini/profile_batch.h"

// The lines the one-pass batch (batch_sets.h) works on: the key lines of the section it is at,
// and the key lines its sets add. Internal to the engine.
namespace platform::ini::batch {

// A key line a set added: `key` as the edit gave it, so that the line reads back as written.
struct AddedLine {
    const std::string_view* key;
    const std::string_view* value;
    std::uint32_t owner;             // the section it goes to
    std::uint32_t hash;              // of the key's name
    std::uint32_t next = kNone;      // the next line of its section, in the order of the sets
    std::uint32_t sameSlot = kNone;  // an earlier line of the same slot in the index
};

// The key lines a batch's sets add, each section's a chain in the order of the sets, found by
// their section and name: along a short chain, in one look in an index past a few lines.
class AddedLines {
  public:
    struct Chain {
        std::uint32_t first = kNone;
        std::uint32_t last = kNone;
        std::uint32_t count = 0;
    };

    // Room for as many lines as `edits` has sets, allocated at the first line.
    explicit AddedLines(std::span<const ProfileEdit> edits);

    // The owner of the lines of a section the document lacks, told apart from the document's
    // own sections (their places, below 2^31: a section takes three bytes at least).
    static std::uint32_t NewOwner(std::uint32_t newSection) { return (1u << 31) | newSection; }

    // The line of that name `owner` got in `chain`, or null.
    AddedLine* Find(const Chain& chain, std::uint32_t owner, std::uint32_t hash,
                    std::string_view name);
    // `line` added at the end of `chain`.
    void Add(Chain& chain, AddedLine line);
    // The chain's lines, each ended by `eol`, as one piece of text that stays valid as long as
    // this list: one piece rather than four a line.
    void Append(std::vector<std::string_view>& out, const Chain& chain, std::string_view eol);
    // The text Append wrote, to be kept as long as its pieces are used.
    std::vector<std::unique_ptr<char[]>> TakeText() { return std::move(text_); }

  private:
    // The blocks the lines' text is written into: memory not yet written costs nothing.
    static constexpr std::size_t kTextBlock = std::size_t{1} << 20;
    // Up to this many lines a chain is walked: most sections get few.
    static constexpr std::uint32_t kWalked = 8;

    std::size_t Slot(std::uint32_t owner, std::uint32_t hash) const;
    void Index(std::uint32_t line);
    char* Room(std::size_t bytes);

    std::size_t sets_ = 0;
    std::vector<AddedLine> lines_;
    std::vector<std::unique_ptr<char[]>> text_;  // never moved, so that pieces stay valid
    char* free_ = nullptr;
    std::size_t room_ = 0;
    // Open addressing: the last line of a slot's owner and hash + 1, 0 for a free slot.
    std::vector<std::uint32_t> slots_;
};

// The key lines of one section of the document, indexed for the edits of that section and
// then for the next section's, in the same room. The lines are walked as the edits need them:
// a set of a key near the top of a section reads no further. Past a few lines, the rest is
// walked at once and sorted by their names' hashes.
class SectionLines {
  public:
    explicit SectionLines(const IniDocument& doc) : doc_(doc) {}

    void Start(const IniDocument::Section& s);
    // The key lines walked so far; its tail is the section's once Whole().
    const IniDocument::Body& Body() const { return body_; }
    bool Whole() const { return whole_; }

    // The first key line of that name (its index in the body), or kNone, when every line has
    // been walked.
    std::uint32_t Find(std::uint32_t hash, std::string_view name);
    // Calls `line` with each key line of that name, in file order.
    template <typename OnLine>
    void ForEachNamed(std::uint32_t hash, std::string_view name, OnLine&& line) {
        WalkAll();
        ForEachOfHash(hash, [&](std::uint32_t k) {
            if (dos::AsciiEqualIgnoreCase(doc_.KeyName(body_.keys[k]), name)) {
                line(k);
            }
            return true;
        });
    }

    // The value a set gave the key line, null when none did.
    const std::string_view*& Value(std::uint32_t key) { return values_[key]; }
    // Whether a delete removes the key line.
    unsigned char& Gone(std::uint32_t key) { return gone_[key]; }

  private:
    // Above this many key lines a section's names are sorted by hash; below, a walk over the
    // hashes costs less than the sort.
    static constexpr std::size_t kSortedFrom = 32;

    // The next line taken into the index; false at the end.
    bool WalkOne();
    void WalkAll();
    bool Named(std::uint32_t k, std::uint32_t hash, std::string_view name) const {
        return named_[k].first == hash &&
               dos::AsciiEqualIgnoreCase(doc_.KeyName(body_.keys[k]), name);
    }

    // Calls `key` with each key line whose name has that hash, in file order, while it returns
    // true. Every line has been walked.
    template <typename OnKey>
    void ForEachOfHash(std::uint32_t hash, OnKey&& key) const {
        if (named_.size() <= kSortedFrom) {
            for (const auto& [h, k] : named_) {
                if (h == hash && !key(k)) {
                    return;
                }
            }
            return;
        }
        for (auto it = std::lower_bound(named_.cbegin(), named_.cend(), NamedLine{hash, 0});
             it != named_.cend() && it->first == hash; ++it) {
            if (!key(it->second)) {
                return;
            }
        }
    }

    using NamedLine = std::pair<std::uint32_t, std::uint32_t>;  // hash of the name, line

    const IniDocument& doc_;
    std::optional<IniDocument::KeyLineWalk> walk_;
    bool whole_ = false;
    IniDocument::Body body_;
    std::vector<NamedLine> named_;  // in file order, or once whole past kSortedFrom by hash
    std::vector<const std::string_view*> values_;
    std::vector<unsigned char> gone_;
};

}  // namespace platform::ini::batch
