// Moving the browser: the start directory, a path opened directly, and the user's choice of
// drive, directory or file.
#include <string>

#include "editor/control_ids.h"
#include "editor/dos_paths.h"
#include "editor/editor.h"
#include "editor/path_mode.h"
#include "platform/dos/ascii_case.h"
#include "platform/dos/dos_fs.h"
#include "platform/dos/dos_path.h"
#include "profile/file_utils.h"
#include "profile/support_paths.h"

namespace editor {

namespace {

void SelectDriveLabel(ListView& drives, std::string_view label) {
    if (drives.SelectEntry(label) == -1) {
        drives.SelectIndex(0);
    }
}

}  // namespace

// After a change of drive or directory: the position shown, the lists of the new directory
// refilled, and the section and key lists run for the new directory pattern.
void Editor::ShowNewDirectory() {
    DisableEditing();
    UpdatePathDisplay(PATH_PATTERN);
    RefillDirectories(true);
    RefillFiles(true);
    ListSections();
    ListKeys();
}

void Editor::ShowStartDirectory() {
    state_.FullPath = profile::WinIniPath.view();
    platform::dos::ChangeDir(DirectoryForChange(state_.FullPath));
    const std::string label = profile::DriveLabel(state_.FullPath);

    RefillDrives();
    SelectDriveLabel(view_.List(ids::IDC_DRIVES), label);
    RefillDirectories(true);
    RefillFiles(true);
    UpdatePathDisplay(PATH_PATTERN);
}

void Editor::OpenPath() {
    const std::string path = state_.FullPath.str();
    if (!DriveReady(path) || !profile::FileExists(path)) {
        return;
    }
    platform::dos::ChangeDir(DirectoryForChange(path));
    state_.FileName = platform::dos::AsciiUpperCopy(FileNameOf(path));
    const std::string label = profile::DriveLabel(path);
    BlankValues();

    RefillDrives();
    SelectDriveLabel(view_.List(ids::IDC_DRIVES), label);
    RefillDirectories(true);
    RefillFiles(false);
    // A file the list does not show (a hidden one) is loaded all the same; the display then
    // shows the directory's pattern.
    ListView& files = view_.List(ids::IDC_FILES);
    if (files.SelectEntry(state_.FileName) != -1) {
        UpdatePathDisplay(PATH_FILE);
    } else {
        files.SelectIndex(0);
        UpdatePathDisplay(PATH_PATTERN);
    }

    ListSections();
    ListKeys();
    ShowChosenValue();
    ShowFileCautions();
    view_.UpdateHelpButtons();
}

void Editor::DriveSelected() {
    if (!MayDropValue()) {
        view_.List(ids::IDC_DRIVES).ShowFormerChoice();
        return;
    }
    profile::FixedText<5> entry;  // "[-c-]"
    if (view_.List(ids::IDC_DRIVES).ReadSelection(entry) < 0 || entry.size() < 3) {
        return;
    }
    const std::string letter(1, platform::dos::AsciiUpper(entry.view()[2]));
    // When the drive cannot be read the drive list keeps showing it while everything else
    // stays where it was; the drive reset button brings the list back in line.
    if (!DriveReady(letter)) {
        return;
    }
    state_.FullPath = letter + ":\\*.INI";
    platform::dos::ChangeDir(letter + ":\\");

    ShowNewDirectory();
}

void Editor::DirectorySelected() {
    if (!MayDropValue()) {
        view_.List(ids::IDC_DIRS).ShowFormerChoice();
        return;
    }
    // The entry as chosen, "[NAME]" or "[..]", made a name relative to the current directory.
    profile::PathText scratchPath;
    view_.List(ids::IDC_DIRS).ReadSelection(scratchPath);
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
        JoinDosPath(platform::dos::GetCurrentDir(), "*.INI").size() >
            platform::dos::kMaxPathLength) {
        platform::dos::ChangeDir(before);
    }
    state_.FullPath =
        platform::dos::AsciiUpperCopy(JoinDosPath(platform::dos::GetCurrentDir(), "*.INI"));

    ShowNewDirectory();
}

void Editor::FileSelected() {
    if (!MayDropValue()) {
        view_.List(ids::IDC_FILES).ShowFormerChoice();
        return;
    }
    view_.List(ids::IDC_FILES).ReadSelection(state_.FileName);
    OpenChosenFile();
}

void Editor::OpenChosenFile() {
    if (!state_.FullPath.empty()) {
        platform::dos::SetCurrentDrive(state_.FullPath.view().front());
    }
    const std::string dir = platform::dos::GetCurrentDir();
    const std::string path = JoinDosPath(dir, state_.FileName);
    // A path longer than the field holds would be cut into the name of some other file; such a
    // file cannot be opened, and the browser shows its directory as for a vanished file.
    const bool fits = path.size() <= platform::dos::kMaxPathLength;
    state_.FullPath = platform::dos::AsciiUpperCopy(fits ? path : JoinDosPath(dir, "*.INI"));
    state_.FileName = platform::dos::AsciiUpperCopy(state_.FileName);

    DisableEditing();
    UpdatePathDisplay(fits ? PATH_FILE : PATH_PATTERN);
    ListSections();
    ListKeys();
    ShowChosenValue();
    PromoteRecentPath();
    ShowFileCautions();
    view_.UpdateHelpButtons();
}

void Editor::UpdatePathDisplay(int mode) {
    const std::string text =
        mode == PATH_PATTERN ? DirectoryPattern(state_.FullPath) : state_.FullPath.str();
    view_.ShowPath(platform::dos::AsciiUpperCopy(text));
}

}  // namespace editor
