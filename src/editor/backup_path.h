#pragma once

#include <string_view>

namespace editor {

// The extension of the backup copies for the BackupExtension setting: "BAK", "DOC" or "TXT".
std::string_view BackupExtension(int setting);

}  // namespace editor
