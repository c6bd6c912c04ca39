#pragma once

#include "profile/fixed_text.h"

// Everything the user is looking at: where the browser stands, the chosen section and key,
// the value as read and the value a save would write. Fields cut on copy.
struct EditorState {
    FixedText<128> FullPath;  // the current file, or the directory pattern "...\*.INI"
    FixedText<128> FileName;  // name and extension of the current file, uppercase
    FixedText<128> BackupPath;
    FixedText<255> Section;  // without its brackets
    FixedText<255> Key;
    FixedText<255> NewValue;
    FixedText<255> OriginalValue;
    bool Proceed = false;
};
