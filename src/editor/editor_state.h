#pragma once

#include <string>
#include <vector>

#include "platform/ini/ini_encoding.h"
#include "profile/fixed_text.h"

namespace editor {

// The open file as the profile functions read it when its section list was filled: its text
// encoding. Empty for a directory pattern. The section list holds the headers.
struct FileContents {
    platform::ini::TextEncoding encoding = platform::ini::TextEncoding::kBytes;
};

// Everything the user is looking at: where the browser stands (the drive and directory are the
// DOS layer's current ones), the chosen section and key, the value as read and the value a
// save would write. Paths are held whole up to PATH_MAX, names and values up to the one line
// limit; a copy into a field cuts what passes it.
struct EditorState {
    profile::PathText FullPath;  // the current file, or the directory pattern "...\*.INI"
    profile::PathText FileName;  // name and extension of the current file, uppercase
    profile::PathText BackupPath;
    profile::EntryText Section;  // without its brackets
    profile::EntryText Key;
    profile::EntryText NewValue;
    profile::EntryText OriginalValue;
    // The pending write may go on: cleared when the user declines to write without a backup.
    bool Proceed = false;
    // The chosen key's name or value passed the line limit, so the fields hold it cut: the
    // value controls stay disabled and nothing is written from it.
    bool EntryCut = false;
    FileContents Contents;
};

}  // namespace editor
