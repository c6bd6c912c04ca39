#pragma once

#include "profile/fixed_text.h"

namespace app {

// Everything the user is looking at: where the browser stands, the chosen section and key,
// the value as read and the value a save would write. Fields cut on copy.
struct EditorState {
    profile::FixedText<128> FullPath;  // the current file, or the directory pattern "...\*.INI"
    profile::FixedText<128> FileName;  // name and extension of the current file, uppercase
    profile::FixedText<128> BackupPath;
    profile::FixedText<255> Section;  // without its brackets
    profile::FixedText<255> Key;
    profile::FixedText<255> NewValue;
    profile::FixedText<255> OriginalValue;
    bool Proceed = false;
};

}  // namespace app
