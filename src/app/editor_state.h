#pragma once

#include "profile/fixed_text.h"

namespace app {

// Everything the user is looking at: where the browser stands, the chosen section and key,
// the value as read and the value a save would write. Paths are held whole up to PATH_MAX,
// names and values up to the one line limit; a copy into a field cuts what passes it.
struct EditorState {
    profile::PathText FullPath;  // the current file, or the directory pattern "...\*.INI"
    profile::PathText FileName;  // name and extension of the current file, uppercase
    profile::PathText BackupPath;
    profile::EntryText Section;  // without its brackets
    profile::EntryText Key;
    profile::EntryText NewValue;
    profile::EntryText OriginalValue;
    bool Proceed = false;
    // The chosen key's name or value passed the line limit, so the fields hold it cut: the
    // value controls stay disabled and nothing is written from it.
    bool EntryCut = false;
};

}  // namespace app
