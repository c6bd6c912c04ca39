// Filling the drive, directory and file lists from the DOS layer, and the three toolbar
// buttons that reset the drive and re-read the current directory.
#include <string>

#include "app/command_ids.h"
#include "app/drop_down_list.h"
#include "app/main_window.h"
#include "browse/path_mode.h"
#include "platform/dos/dos_fs.h"
#include "profile/file_utils.h"

using namespace ids;

void MainWindow::RefillDrives() {
    ClearFrom(1);
    List(IDC_DRIVES).AddAll(platform::ListDrives());
}

void MainWindow::RefillDirectories(bool selectFirst) {
    ClearFrom(2);
    DropDownList& dirs = List(IDC_DIRS);
    dirs.AddAll(platform::ListDirectories());
    if (selectFirst) {
        dirs.SelectIndex(0);
    }
}

void MainWindow::RefillFiles(bool selectFirst) {
    ClearFrom(3);
    DropDownList& files = List(IDC_FILES);
    files.AddAll(platform::ListIniFiles());
    if (selectFirst) {
        files.SelectIndex(0);
    }
}

void MainWindow::ResetDrive() {
    DisableEditing();
    const std::string label = profile::DriveLabel(platform::GetCurrentDir());
    RefillDrives();
    DropDownList& drives = List(IDC_DRIVES);
    if (drives.SelectEntry(label) == -1) {
        drives.SelectIndex(0);
    }
    DriveSelected();
}

void MainWindow::RefreshDirectories() {
    DisableEditing();
    RefillDirectories(true);
    RefillFiles(true);
    UpdatePathDisplay(PATH_PATTERN);
}

void MainWindow::RefreshFiles() {
    DisableEditing();
    RefillFiles(true);
    UpdatePathDisplay(PATH_PATTERN);
}
