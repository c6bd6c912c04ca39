#include "platform/ini/profile_lists.h"

#include <memory>
#include <string_view>
#include <utility>

#include "platform/ini/engine_state.h"
#include "platform/ini/ini_document.h"
#include "platform/ini/ini_text.h"
#include "platform/ini/section_header.h"

namespace platform::ini {
namespace {

// Where the line that holds `pos` ends, before its line end.
std::size_t LineEnd(std::string_view text, std::size_t pos) {
    while (pos < text.size() && text[pos] != '\r' && text[pos] != '\n') {
        ++pos;
    }
    return pos;
}

}  // namespace

std::optional<HeldHeaders> ProfileSectionHeaderSpans(const char* file) {
    try {
        std::shared_ptr<const IniDocument> doc = LoadDocument(file);
        if (!doc || (doc->Bytes().empty() && doc->Encoding().IsUtf16())) {
            return std::nullopt;  // held, or a UTF-16 file too large once decoded
        }
        // The document indexed its sections with the header test; each header line is tested
        // again for the span, which the index does not keep.
        const std::string_view text = std::string_view(doc->Bytes()).substr(0, doc->LogicalEnd());
        HeldHeaders held;
        held.headers.reserve(doc->Sections().size());
        for (const IniDocument::Section& s : doc->Sections()) {
            const std::string_view line =
                text.substr(s.headerStart, LineEnd(text, s.nameEnd) - s.headerStart);
            const auto span = FindSectionHeader(line);
            if (span && span->addressable) {
                held.headers.push_back(
                    TextSpan{static_cast<std::uint32_t>(s.headerStart + span->first),
                             static_cast<std::uint32_t>(span->last - span->first + 1)});
            }
        }
        held.doc = std::move(doc);
        return held;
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
        const std::string_view text = held->doc->Bytes();
        std::vector<std::string> headers;
        headers.reserve(held->headers.size());
        for (const TextSpan& span : held->headers) {
            headers.emplace_back(text.substr(span.start, span.size));
        }
        return headers;
    } catch (...) {
        return std::nullopt;
    }
}

bool RefreshSectionHeaders(const char* file, HeaderListing& listing) {
    try {
        const std::shared_ptr<const IniDocument> doc = LoadDocument(file);
        // Owners compared, not addresses: the weak pointer keeps the control block of a copy
        // let go, so no other copy can stand where it stood.
        const std::weak_ptr<const void> source = doc;
        if (doc && !listing.source.expired() && !listing.source.owner_before(source) &&
            !source.owner_before(listing.source)) {
            return true;
        }
        // Taken from the copy as it is now: one newer than `doc`, should the file change in
        // between, is no other than the next call finds.
        auto headers = doc ? ProfileSectionHeaders(file) : std::nullopt;
        if (!headers) {
            listing = HeaderListing{};
            return false;
        }
        listing.headers = std::move(*headers);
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
