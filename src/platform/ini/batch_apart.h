#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/ini/ini_document.h"
#include "platform/ini/profile_batch.h"

// What the one-pass batch (batch_sets.h) takes of its edits before it makes any, and whether
// they stay apart, so that one pass leaves what the edits leave one by one. Internal to the
// engine.
namespace platform::ini::batch {

// No place: a section the document lacks, the end of a chain of lines.
inline constexpr std::uint32_t kNone = UINT32_MAX;

// A name as the profile functions compare it (without blanks around it, without regard to
// ASCII case), hashed.
std::uint32_t FoldedHash(std::string_view name);

// What the batch takes of each edit before it makes any: the first section of its name in the
// document (kNone when there is none), and its names' hashes.
struct ResolvedEdit {
    std::uint32_t section = kNone;
    std::uint32_t sectionHash = 0;  // of a section the document lacks
    std::uint32_t keyHash = 0;      // sets and deletes of a key

    // One section the same for every edit that names it: the document's by its place, another
    // by its name's hash.
    std::uint64_t SectionId() const {
        return section != kNone ? section : (sectionHash | (1ull << 63));
    }
};

// Each edit's section found in `doc`, and its names hashed.
std::vector<ResolvedEdit> Resolve(const IniDocument& doc, std::span<const ProfileEdit> edits);

// Whether the edits stay apart, so that each finds in the document as read what it would find
// one by one: a deleted section is named by no other edit, and no key is both set and deleted.
// Where they meet (a key deleted, then set again), the order decides, and the edits are made
// one by one. Sections the document lacks and keys are told apart by their names' hashes: two
// names of one hash only send a batch the slower way.
bool EditsStayApart(std::span<const ProfileEdit> edits, std::span<const ResolvedEdit> resolved);

}  // namespace platform::ini::batch
