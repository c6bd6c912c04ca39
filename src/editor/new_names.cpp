/*
 * Turns typed text into the names and value of a new entry, with a fixed placeholder where nothing
 * is left, so none of the three comes out empty.
 */
#include "editor/new_names.h"

#include "platform/ini/section_header.h"

namespace editor {

std::string NewSectionName(std::string_view typed) {
    typed = platform::ini::StripSectionBrackets(typed);
    return std::string(typed.empty() ? kNullSection : typed);
}

std::string NewKeyName(std::string_view typed) {
    // Only one "=" goes: "Path==" becomes "Path=", and "=" alone gives kNullKeyName.
    if (!typed.empty() && typed.back() == '=') {
        typed.remove_suffix(1);
    }
    return std::string(typed.empty() ? kNullKeyName : typed);
}

std::string NewKeyValue(std::string_view typed) {
    return std::string(typed.empty() ? kNullString : typed);
}

std::string Bracketed(std::string_view section) {
    std::string text;
    text.reserve(section.size() + 2);
    text += '[';
    text += section;
    text += ']';
    return text;
}

}  // namespace editor
