/*
 * Tests a name against a new read of the file, stopping at the first match. Both lookups share one
 * comparison, so sections and keys follow the same rule.
 */
#include "editor/file_checks.h"

#include <string>
#include <vector>

#include "editor/file_contents.h"
#include "platform/dos/ascii_case.h"
#include "platform/ini/ini_text.h"
#include "platform/ini/section_header.h"

namespace editor {

namespace {

bool SameName(std::string_view listed, std::string_view name) {
    return platform::dos::AsciiEqualIgnoreCase(platform::ini::TrimBlanks(listed),
                                               platform::ini::TrimBlanks(name));
}

}  // namespace

bool FileHasSection(std::string_view fullPath, std::string_view name) {
    // Headers arrive with their brackets, which come off before the blanks do: "[ Dev ]" matches
    // "dev". The loop keeps the returned strings alive for the views.
    for (const std::string_view header : ReadSectionHeaders(fullPath)) {
        if (SameName(platform::ini::StripSectionBrackets(header), name)) {
            return true;
        }
    }
    return false;
}

bool FileHasKey(std::string_view fullPath, std::string_view section, std::string_view name) {
    for (const std::string& key : ReadKeyNames(fullPath, section)) {
        if (SameName(key, name)) {
            return true;
        }
    }
    return false;
}

}  // namespace editor
