#pragma once

#include <string_view>

#include "platform/ini/ini_encoding.h"

namespace profile {

// The encoding the file's first bytes announce (see platform/ini/ini_encoding.h); kBytes for
// a file that is missing or cannot be read. The file is opened read-only and closed again.
platform::ini::TextEncoding FileTextEncoding(std::string_view fullPath);

}  // namespace profile
