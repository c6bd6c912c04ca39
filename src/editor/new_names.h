#pragma once

#include <string>
#include <string_view>

// What the two creating commands make of the names the user typed.
namespace editor {

inline constexpr std::string_view kNullSection = "Null Section";
inline constexpr std::string_view kNullKeyName = "Null KeyName";
inline constexpr std::string_view kNullString = "Null String";

// A typed section name without one closing "]" at its end and then one opening "[" at its
// start; blanks stay. "Null Section" when nothing is left.
std::string NewSectionName(std::string_view typed);

// A typed key name without one "=" at its end; "Null KeyName" when nothing is left.
std::string NewKeyName(std::string_view typed);

// A typed value; "Null String" when empty.
std::string NewKeyValue(std::string_view typed);

// How a section is looked up in the section list, whose entries carry their brackets.
std::string Bracketed(std::string_view section);

}  // namespace editor
