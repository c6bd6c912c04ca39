#include "platform/ini/profile_lists.h"

#include <memory>
#include <string_view>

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

// The document indexed its sections with the header test; each header line is tested again
// for the span, which the index does not keep.
std::vector<std::string> HeadersOf(const IniDocument& doc) {
    const std::string_view text = std::string_view(doc.Bytes()).substr(0, doc.LogicalEnd());
    std::vector<std::string> headers;
    headers.reserve(doc.Sections().size());
    for (const IniDocument::Section& s : doc.Sections()) {
        const std::string_view line =
            text.substr(s.headerStart, LineEnd(text, s.nameEnd) - s.headerStart);
        const auto span = FindSectionHeader(line);
        if (span && span->addressable) {
            headers.emplace_back(line.substr(span->first, span->last - span->first + 1));
        }
    }
    return headers;
}

// The file's document, null where the engine holds no copy of it.
std::shared_ptr<const IniDocument> HeldDocument(const char* file) {
    std::shared_ptr<const IniDocument> doc = LoadDocument(file);
    if (doc && doc->Bytes().empty() && doc->Encoding().IsUtf16()) {
        return nullptr;  // a UTF-16 file too large once decoded
    }
    return doc;
}

}  // namespace

std::optional<std::vector<std::string>> ProfileSectionHeaders(const char* file) {
    try {
        const std::shared_ptr<const IniDocument> doc = HeldDocument(file);
        if (!doc) {
            return std::nullopt;
        }
        return HeadersOf(*doc);
    } catch (...) {
        return std::nullopt;
    }
}

bool RefreshSectionHeaders(const char* file, HeaderListing& listing) {
    try {
        const std::shared_ptr<const IniDocument> doc = HeldDocument(file);
        if (!doc) {
            listing = HeaderListing{};
            return false;
        }
        // Owners compared, not pointers: a copy let go and another made at its address is no
        // longer the same, while the weak pointer keeps the old one's control block.
        const std::weak_ptr<const void> source = doc;
        if (listing.source.expired() || listing.source.owner_before(source) ||
            source.owner_before(listing.source)) {
            listing.headers = HeadersOf(*doc);
            listing.source = source;
        }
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
