// Moving the browser: the start directory, a path opened directly, and the user's choice of
// drive, directory or file.
#include <string>

#include "app/command_ids.h"
#include "app/drop_down_list.h"
#include "app/main_window.h"
#include "browse/dos_paths.h"
#include "browse/path_mode.h"
#include "platform/dos/ascii_case.h"
#include "platform/dos/dos_fs.h"
#include "platform/dos/dos_path.h"
#include "profile/file_utils.h"
#include "profile/support_paths.h"
#include "ui/status_bar.h"

using namespace app::ids;

namespace {

void SelectDriveLabel(app::DropDownList& drives, std::string_view label) {
    if (drives.SelectEntry(label) == -1) {
        drives.SelectIndex(0);
    }
}

// After a change of drive or directory: the position shown, the lists of the new directory
// refilled, and the section and key lists run for the new directory pattern.
void ShowNewDirectory(app::MainWindow& window) {
    window.DisableEditing();
    window.UpdatePathDisplay(browse::PATH_PATTERN);
    window.RefillDirectories(true);
    window.RefillFiles(true);
    window.ListSections();
    window.ListKeys();
}

}  // namespace

void app::MainWindow::ShowStartDirectory() {
    app::EditorState& state = State();
    state.FullPath = profile::WinIniPath.view();
    platform::dos::ChangeDir(browse::DirectoryForChange(state.FullPath));
    const std::string label = profile::DriveLabel(state.FullPath);

    RefillDrives();
    SelectDriveLabel(List(IDC_DRIVES), label);
    RefillDirectories(true);
    RefillFiles(true);
    UpdatePathDisplay(browse::PATH_PATTERN);
}

void app::MainWindow::OpenPath() {
    app::EditorState& state = State();
    const std::string path = state.FullPath.str();
    if (!DriveReady(path) || !profile::FileExists(path)) {
        return;
    }
    platform::dos::ChangeDir(browse::DirectoryForChange(path));
    state.FileName = platform::dos::AsciiUpperCopy(browse::FileNameOf(path));
    const std::string label = profile::DriveLabel(path);
    SetControlText(IDC_ORIGINAL, {});
    SetControlText(IDC_NEWVALUE, {});

    RefillDrives();
    SelectDriveLabel(List(IDC_DRIVES), label);
    RefillDirectories(true);
    RefillFiles(false);
    // A file the list does not show (a hidden one) is loaded all the same; the display then
    // shows the directory's pattern.
    app::DropDownList& files = List(IDC_FILES);
    if (files.SelectEntry(state.FileName) != -1) {
        UpdatePathDisplay(browse::PATH_FILE);
    } else {
        files.SelectIndex(0);
        UpdatePathDisplay(browse::PATH_PATTERN);
    }

    ListSections();
    ListKeys();
    LoadValue();
    UpdateValueButtons();
    ShowFileCautions();
    UpdateHelpButtons();
}

void app::MainWindow::DriveSelected() {
    profile::FixedText<5> entry;  // "[-c-]"
    if (List(IDC_DRIVES).ReadSelection(entry) < 0 || entry.size() < 3) {
        return;
    }
    const std::string letter(1, platform::dos::AsciiUpper(entry.view()[2]));
    // When the drive cannot be read the drive list keeps showing it while everything else
    // stays where it was; the drive reset button brings the list back in line.
    if (!DriveReady(letter)) {
        return;
    }
    State().FullPath = letter + ":\\*.INI";
    platform::dos::ChangeDir(letter + ":\\");

    ShowNewDirectory(*this);
}

void app::MainWindow::DirectorySelected() {
    // The entry as chosen, "[NAME]" or "[..]", made a name relative to the current directory.
    profile::PathText scratchPath;
    List(IDC_DIRS).ReadSelection(scratchPath);
    std::string dir = scratchPath.str();
    if (!dir.empty()) {
        dir.pop_back();
    }
    if (!dir.empty() && dir.front() == '[') {
        dir.erase(0, 1);
    }
    scratchPath = platform::dos::AsciiUpperCopy(dir);
    // A directory that cannot be entered is not reported: the lists show the one still current.
    // That includes one whose pattern FullPath could not hold: cut, it would name another
    // directory, and no .INI file in it could be named either.
    const std::string before = platform::dos::GetCurrentDir();
    if (platform::dos::ChangeDir(scratchPath) &&
        browse::JoinDosPath(platform::dos::GetCurrentDir(), "*.INI").size() >
            platform::dos::kMaxPathLength) {
        platform::dos::ChangeDir(before);
    }
    State().FullPath =
        platform::dos::AsciiUpperCopy(browse::JoinDosPath(platform::dos::GetCurrentDir(), "*.INI"));

    ShowNewDirectory(*this);
}

void app::MainWindow::FileSelected() {
    List(IDC_FILES).ReadSelection(State().FileName);
    OpenChosenFile();
}

void app::MainWindow::OpenChosenFile() {
    app::EditorState& state = State();
    if (!state.FullPath.empty()) {
        platform::dos::SetCurrentDrive(state.FullPath.view().front());
    }
    const std::string dir = platform::dos::GetCurrentDir();
    const std::string path = browse::JoinDosPath(dir, state.FileName);
    // A path longer than the field holds would be cut into the name of some other file; such a
    // file cannot be opened, and the browser shows its directory as for a vanished file.
    const bool fits = path.size() <= platform::dos::kMaxPathLength;
    state.FullPath = platform::dos::AsciiUpperCopy(fits ? path : browse::JoinDosPath(dir, "*.INI"));
    state.FileName = platform::dos::AsciiUpperCopy(state.FileName);

    DisableEditing();
    UpdatePathDisplay(fits ? browse::PATH_FILE : browse::PATH_PATTERN);
    ListSections();
    ListKeys();
    LoadValue();
    UpdateValueButtons();
    PromoteRecentPath();
    ShowFileCautions();
    UpdateHelpButtons();
}
