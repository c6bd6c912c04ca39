#pragma once

#include <cstddef>

namespace platform::ini {

// The longest section name, key name or value, in bytes, that the program holds whole: each
// stands on one line of a file, so this is the one limit for a line. The profile functions'
// header test looks this far into a line; the section and key lists, the fields of the editor
// state, the typing limit of the value edit and a paste into it all stop here. A text that
// passes it is shown cut and never written back.
inline constexpr std::size_t kMaxLineLength = 65536;

}  // namespace platform::ini
