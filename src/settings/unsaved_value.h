#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace settings {

// A typed value the program could not ask about before it was ended (SIGTERM): kept in a
// section of its own in the settings file until the next start offers it back. Nothing of it
// reaches the .INI file it belongs to without the user's word.
inline constexpr std::string_view kUnsavedSection = "Unsaved Value";

struct UnsavedValue {
    std::string file;  // the DOS path
    std::string section;
    std::string key;
    std::string value;  // exactly as typed, blanks at its ends included
    bool operator==(const UnsavedValue&) const = default;
};

// Replaces any value kept before; false when the settings file could not be written.
bool KeepUnsavedValue(const UnsavedValue& unsaved);
// The value kept, if any, and it is removed from the file: it is offered once.
std::optional<UnsavedValue> TakeUnsavedValue();

}  // namespace settings
