#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ui {

// `bytes` cut to at most `capacity` bytes. Text that is valid UTF-8 is cut before a whole
// character, so what is shown never ends in a broken one; other bytes are cut where they fall.
std::string CutText(std::string_view bytes, std::size_t capacity);

}  // namespace ui
