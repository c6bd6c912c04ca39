/*
 * Answers what a profile file holds (section headers, key names, encoding) from one parsed, shared
 * copy that LoadDocument returns. Header requests first become spans into that copy, and these are
 * turned into strings only for callers that want texts. RefreshSectionHeaders skips both steps
 * while the copy it used last is still the current one. The public functions catch whatever
 * loading or allocating throws and turn it into their empty answer.
 */
#include "platform/ini/profile_lists.h"

#include <cstring>
#include <memory>
#include <string_view>
#include <utility>

#include "platform/ini/engine_state.h"
#include "platform/ini/huge_pages.h"
#include "platform/ini/ini_document.h"
#include "platform/ini/ini_text.h"

namespace platform::ini {

namespace {

// The headers of one copy of the file; nullopt for a UTF-16 file too large once decoded, whose
// copy holds no text.
std::optional<HeldHeaders> HeadersOf(std::shared_ptr<const IniDocument> doc) {
    if (doc->Bytes().empty() && doc->Encoding().IsUtf16()) {
        return std::nullopt;
    }
    HeldHeaders held;
    // Reserved before the advice, which needs the final buffer. At most one span is added per
    // section, so the vector never reallocates away from the advised memory.
    held.headers.reserve(doc->Sections().size());
    AdviseHugePages(held.headers.data(), held.headers.capacity() * sizeof(TextSpan));
    held.plain = doc->PlainHeaders();
    if (held.plain) {
        for (const IniDocument::Section& s : doc->Sections()) {
            // With no blanks inside the brackets, nameEnd is the place of the "]": for "[abc]"
            // starting at 10 it is 14, and 14 - 10 + 1 covers all 5 characters.
            held.headers.push_back(TextSpan{s.headerStart, s.nameEnd - s.headerStart + 1});
        }
        held.doc = std::move(doc);
        return held;
    }
    const char* const bytes = doc->Bytes().data();
    for (const IniDocument::Section& s : doc->Sections()) {
        const std::string_view header = doc->HeaderText(s);
        if (std::memchr(header.data(), '\0', header.size()) == nullptr) {
            // HeaderText gives a view into the document's bytes, so the pointer difference is the
            // header's offset there.
            held.headers.push_back(TextSpan{static_cast<std::uint32_t>(header.data() - bytes),
                                            static_cast<std::uint32_t>(header.size())});
        }
    }
    // Moved only after the loop, which still reads through doc. The spans are offsets, so handing
    // over ownership leaves them valid.
    held.doc = std::move(doc);
    return held;
}

// Copies the texts out, so the result may outlive the document. held.doc must not be null.
std::vector<std::string> HeaderTexts(const HeldHeaders& held) {
    const std::string_view text = held.doc->Bytes();
    std::vector<std::string> headers;
    headers.reserve(held.headers.size());
    for (const TextSpan& span : held.headers) {
        headers.emplace_back(text.substr(span.start, span.size));
    }
    return headers;
}

}  // namespace

std::optional<HeldHeaders> ProfileSectionHeaderSpans(const char* file) {
    try {
        std::shared_ptr<const IniDocument> doc = LoadDocument(file);
        return doc ? HeadersOf(std::move(doc)) : std::nullopt;  // null: held by another writer
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<std::vector<std::string>> ProfileSectionHeaders(const char* file) {
    try {
        auto held = ProfileSectionHeaderSpans(file);
        if (!held) {
            return std::nullopt;
        }
        return HeaderTexts(*held);
    } catch (...) {
        return std::nullopt;
    }
}

bool RefreshSectionHeaders(const char* file, HeaderListing& listing) {
    try {
        std::shared_ptr<const IniDocument> doc = LoadDocument(file);
        // Owners compared, not addresses: the weak pointer keeps the control block of a copy
        // let go, so no other copy can stand where it stood.
        const std::weak_ptr<const void> source = doc;
        // Neither owner ordering before the other means both share one control block, so the
        // listing still matches and stays untouched. A listing never filled counts as expired and
        // is collected below.
        if (doc && !listing.source.expired() && !listing.source.owner_before(source) &&
            !source.owner_before(listing.source)) {
            return true;
        }
        auto held = doc ? HeadersOf(std::move(doc)) : std::nullopt;
        if (!held) {
            // Dropping the source along with the headers keeps a later call from taking old
            // headers for current ones.
            listing = HeaderListing{};
            return false;
        }
        listing.headers = HeaderTexts(*held);
        // Held weakly, so the listing does not keep the copy in memory. doc was moved from above,
        // which is why source was taken before that.
        listing.source = source;
        return true;
    } catch (...) {
        listing = HeaderListing{};
        return false;
    }
}

std::optional<std::vector<std::string>> ProfileKeyNames(const char* section, const char* file) {
    try {
        const std::shared_ptr<const IniDocument> doc = LoadDocument(file);
        if (!doc) {
            return std::nullopt;
        }
        std::vector<std::string> names;
        // A null section is treated like a missing one: an empty list, not nullopt, which is kept
        // for a file without a copy or an exception.
        const IniDocument::Section* s = section != nullptr ? doc->FindSection(section) : nullptr;
        if (s != nullptr) {
            for (const IniDocument::Key& key : doc->BodyOf(*s).keys) {
                if (const std::string_view name = doc->KeyName(key); IsAddressableName(name)) {
                    names.emplace_back(name);
                }
            }
        }
        return names;
    } catch (...) {
        return std::nullopt;
    }
}

std::optional<TextEncoding> ProfileFileEncoding(const char* file) {
    try {
        const std::shared_ptr<const IniDocument> doc = LoadDocument(file);
        if (!doc) {
            return std::nullopt;
        }
        return doc->Encoding().kind;
    } catch (...) {
        return std::nullopt;
    }
}

std::shared_ptr<const IniDocument> ProfileDocument(const char* file) {
    try {
        return LoadDocument(file);
    } catch (...) {
        return nullptr;
    }
}

}  // namespace platform::ini
