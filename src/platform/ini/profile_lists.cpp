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

// Where the line that begins at `start` ends, before its line end.
std::size_t LineEnd(std::string_view text, std::size_t start) {
    const std::size_t end = text.find_first_of("\r\n", start);
    return end == std::string_view::npos ? text.size() : end;
}

}  // namespace

std::optional<std::vector<std::string>> ProfileSectionHeaders(const char* file) {
    try {
        const std::shared_ptr<const IniDocument> doc = LoadDocument(file);
        if (!doc || (doc->Bytes().empty() && doc->Encoding().IsUtf16())) {
            return std::nullopt;  // held, or a UTF-16 file too large once decoded
        }
        // The document indexed its sections with the header test; each header line is tested
        // again for the span, which the index does not keep.
        const std::string_view text = std::string_view(doc->Bytes()).substr(0, doc->LogicalEnd());
        std::vector<std::string> headers;
        headers.reserve(doc->Sections().size());
        for (const IniDocument::Section& s : doc->Sections()) {
            const std::string_view line =
                text.substr(s.headerStart, LineEnd(text, s.nameEnd) - s.headerStart);
            const auto span = FindSectionHeader(line);
            if (span && span->addressable) {
                headers.emplace_back(line.substr(span->first, span->last - span->first + 1));
            }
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

}  // namespace platform::ini
