#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/ini/ini_document.h"

// The changes the profile functions make to a file, computed on its bytes. Each gives the new
// bytes, or nothing when the file would not change. Every byte the change does not concern
// stays as it was, and no line end before a changed place joins one after it: a new line takes
// the line end of the line before it, and a removal between a line ending in CR and one
// beginning with LF takes that CR and leaves the removed lines' last line end in its place.
namespace platform::ini {

// Whether a name or value reads back as written.
bool IsWritableSectionName(std::string_view section);
bool IsWritableKeyName(std::string_view key);
bool IsWritableValue(std::string_view value);
// Whether a key line of a file can bear the name: also names no write would make, such as
// "[x" of a line "[x=1", so that such a key can still be deleted.
bool CanNameKey(std::string_view key);

// Sets the value of the first key of that name in the first section of that name: only the
// value's text changes. A missing key goes after the last non-blank line of its section, a
// missing section at the end of the contents.
std::optional<std::string> SetValue(const IniDocument& doc, std::string_view section,
                                    std::string_view key, std::string_view value);
// Removes every line of that key in the section, so that the key is gone.
std::optional<std::string> DeleteKey(const IniDocument& doc, std::string_view section,
                                     std::string_view key);
// Removes every section of that name: from its header to its last non-blank line. Blank lines
// between sections stay.
std::optional<std::string> DeleteSection(const IniDocument& doc, std::string_view section);

}  // namespace platform::ini
