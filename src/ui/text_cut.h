#pragma once

#include "profile/utf8_text.h"

namespace ui {

// `bytes` cut to at most `capacity` bytes. Text that is valid UTF-8 is cut before a whole
// character, so what is shown never ends in a broken one; other bytes are cut where they fall.
using profile::CutText;

}  // namespace ui
