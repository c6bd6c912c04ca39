#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>

#include "platform/ini/ini_document.h"

// Finding text in a document as the profile functions read it: section names, key names and
// values, without regard to ASCII case, in file order. Only what the profile functions read is
// found: a section after the first of its name, and a key after the first of its name in that
// section, are never read, so they give no hit (each hit is what a read by its names gives).
namespace platform::ini {

// Which texts are searched.
struct FindScope {
    bool sections = true;
    bool keys = true;
    bool values = true;
};

// A place in file order: a section (its index in IniDocument::Sections()) and, within it, its
// header (key kHeader) or a key line (its index in the section's Body::keys).
struct FindPosition {
    static constexpr std::size_t kHeader = static_cast<std::size_t>(-1);
    std::size_t section = 0;
    std::size_t key = kHeader;
    friend bool operator==(const FindPosition&, const FindPosition&) = default;
};

struct FindHit {
    enum class Field { kSection, kKey, kValue };
    FindPosition at;
    // Where the text was found: kSection for a header; for a key line kKey when its name holds
    // it, else kValue.
    Field field = Field::kSection;
};

// Whether `text` holds `pattern`, ASCII letters compared without regard to case and every other
// byte as it is. An empty pattern is in every text.
bool ContainsIgnoringCase(std::string_view text, std::string_view pattern);

// The first hit at `from` or after it in file order, or nullopt when there is none up to the
// end (a caller that wraps searches again from the start, FindPosition{}). `from` may lie past
// the end, which finds nothing.
std::optional<FindHit> FindNext(const IniDocument& doc, std::string_view pattern, FindScope scope,
                                FindPosition from = {});

// Calls `hit` for every hit in file order, until it returns false.
void ForEachHit(const IniDocument& doc, std::string_view pattern, FindScope scope,
                const std::function<bool(const FindHit&)>& hit);

// The place just after `at`, for a Find Next that goes on from the current hit.
FindPosition PositionAfter(const IniDocument& doc, FindPosition at);

// The place of the entry the profile functions read for these names: the section's header when
// `key` is empty; nullopt when the section or key is not there.
std::optional<FindPosition> PositionOf(const IniDocument& doc, std::string_view section,
                                       std::string_view key = {});

}  // namespace platform::ini
