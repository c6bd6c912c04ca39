#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ini/ini_document.h"
#include "platform/ini/ini_encoding.h"

// What the window lists of a file, answered from the engine's own copy of it (ProfileCache), so
// that listing a file's sections and keys and showing a value read it once. A file name is
// what the profile functions take (profile.h). Each answer is nullopt when the engine holds no
// copy: the file is missing, is no regular file, cannot be read or exceeds IniDocument::kMaxSize;
// the caller then reads the file itself. No exception leaves these functions.
namespace platform::ini {

class IniDocument;

// Where a text stands in a document's bytes (IniDocument::Bytes()).
struct TextSpan {
    std::uint32_t start;
    std::uint32_t size;
};

// A file's section headers as places in the engine's copy of it, which `doc` keeps alive.
struct HeldHeaders {
    std::shared_ptr<const IniDocument> doc;
    std::vector<TextSpan> headers;
    // Every header is "[" name "]", no blank inside either bracket (IniDocument::PlainHeaders).
    bool plain = false;
};

// The headers ProfileSectionHeaders gives, as places in the engine's copy of the file rather
// than copies of their texts.
std::optional<HeldHeaders> ProfileSectionHeaderSpans(const char* file);

// Every header line the header test (section_header.h) finds, in file order, duplicates
// included, as the line's text from its first "[" to its last "]": lines ending at CR, LF or
// CR LF, the text ending at the first 0x1A, after a UTF-8 mark, a UTF-16 file's text as UTF-8.
// A header whose name holds a zero byte is left out, as no name can ask for it.
std::optional<std::vector<std::string>> ProfileSectionHeaders(const char* file);

// ProfileSectionHeaders for a caller that asks for them one at a time and keeps them in
// `listing` between calls: they are taken again only when the engine's copy of the file is no
// longer the one they were taken from (the file changed, or the copy was let go), so that a
// call costs what a look at the file's status costs. False, with `listing` emptied, when the
// engine holds no copy.
struct HeaderListing {
    std::weak_ptr<const void> source;  // the engine's copy the headers were taken from
    std::vector<std::string> headers;
};
bool RefreshSectionHeaders(const char* file, HeaderListing& listing);

// The key names of the first section of that name, in file order: the names the key-name list
// of GetPrivateProfileString gives (key == nullptr), whole. Empty for a missing section.
std::optional<std::vector<std::string>> ProfileKeyNames(const char* section, const char* file);

// The encoding the file's first bytes announce (ini_encoding.h).
std::optional<TextEncoding> ProfileFileEncoding(const char* file);

// The copy itself, as a read of the profile functions sees it now: no look at the disk while
// the change watch vouches for it. Null where the answers above are nullopt.
std::shared_ptr<const IniDocument> ProfileDocument(const char* file);

}  // namespace platform::ini
