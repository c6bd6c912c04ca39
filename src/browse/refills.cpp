// Filling the drive, directory and file lists from the DOS layer, and the three toolbar
// buttons that reset the drive and re-read the current directory.
#include <string>

#include "app/command_ids.h"
#include "app/drop_down_list.h"
#include "app/main_window.h"
#include "browse/path_mode.h"
#include "platform/dos/dos_fs.h"
#include "profile/file_utils.h"

using namespace app::ids;

// Selects nothing: the callers choose the entry afterwards, by drive label or else the first.
void app::MainWindow::RefillDrives() {
    ClearFrom(1);
    List(IDC_DRIVES).AddAll(platform::dos::ListDrives());
}

// The listing takes no path, so a caller that wants another directory must call ChangeDir first.
void app::MainWindow::RefillDirectories(bool selectFirst) {
    ClearFrom(2);
    app::DropDownList& dirs = List(IDC_DIRS);
    dirs.AddAll(platform::dos::ListDirectories());
    if (selectFirst) {
        dirs.SelectIndex(0);
    }
}

// OpenPath and OpenNamedFile pass false because they then select their file by name.
void app::MainWindow::RefillFiles(bool selectFirst) {
    ClearFrom(3);
    app::DropDownList& files = List(IDC_FILES);
    files.AddAll(platform::dos::ListIniFiles());
    if (selectFirst) {
        files.SelectIndex(0);
    }
}

void app::MainWindow::ResetDrive() {
    DisableEditing();
    // Taken from the current directory, not from the list's selection, which may still show a
    // drive that could not be read.
    const std::string label = profile::DriveLabel(platform::dos::GetCurrentDir());
    RefillDrives();
    app::DropDownList& drives = List(IDC_DRIVES);
    if (drives.SelectEntry(label) == -1) {
        drives.SelectIndex(0);
    }
    // Reads back the entry just selected and, if the drive is ready, goes to its root and refills
    // the other lists.
    DriveSelected();
}

void app::MainWindow::RefreshDirectories() {
    DisableEditing();
    RefillDirectories(true);
    RefillFiles(true);
    UpdatePathDisplay(browse::PATH_PATTERN);
}

void app::MainWindow::RefreshFiles() {
    DisableEditing();
    RefillFiles(true);
    // The first file is selected but not opened, so the display shows the directory's pattern.
    UpdatePathDisplay(browse::PATH_PATTERN);
}
