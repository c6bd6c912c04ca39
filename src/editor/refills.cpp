// Filling the drive, directory and file lists from the DOS layer, and the three toolbar
// buttons that reset the drive and re-read the current directory.
#include <string>

#include "editor/control_ids.h"
#include "editor/editor.h"
#include "editor/path_mode.h"
#include "platform/dos/dos_fs.h"
#include "profile/file_utils.h"

namespace editor {

void Editor::RefillDrives() {
    ClearFrom(1);
    view_.List(ids::IDC_DRIVES).AddAll(platform::dos::ListDrives());
}

// ListDirectories takes no path, so a caller that moves the browser, such as OpenPath, must change
// the current directory before this call.
void Editor::RefillDirectories(bool selectFirst) {
    ClearFrom(2);
    ListView& dirs = view_.List(ids::IDC_DIRS);
    dirs.AddAll(platform::dos::ListDirectories());
    if (selectFirst) {
        dirs.SelectIndex(0);
    }
}

// OpenPath and OpenNamedFile pass false because they then select the file by name themselves.
void Editor::RefillFiles(bool selectFirst) {
    ClearFrom(3);
    ListView& files = view_.List(ids::IDC_FILES);
    files.AddAll(platform::dos::ListIniFiles());
    if (selectFirst) {
        files.SelectIndex(0);
    }
}

void Editor::ResetDrive() {
    if (!MayDropValue()) {
        return;
    }
    DisableEditing();
    // The label comes from the current directory, not from the list, which may still show a drive
    // that could not be read.
    const std::string label = profile::DriveLabel(platform::dos::GetCurrentDir());
    RefillDrives();
    ListView& drives = view_.List(ids::IDC_DRIVES);
    if (drives.SelectEntry(label) == -1) {
        drives.SelectIndex(0);
    }
    // Reads back the selection just made and moves to that drive's root, which refills the
    // directory and file lists too.
    DriveSelected();
}

void Editor::RefreshDirectories() {
    if (!MayDropValue()) {
        return;
    }
    DisableEditing();
    RefillDirectories(true);
    RefillFiles(true);
    // Re-reading opens no file, so the display goes back to the directory's pattern.
    UpdatePathDisplay(PATH_PATTERN);
}

void Editor::RefreshFiles() {
    if (!MayDropValue()) {
        return;
    }
    DisableEditing();
    RefillFiles(true);
    UpdatePathDisplay(PATH_PATTERN);
}

}  // namespace editor
