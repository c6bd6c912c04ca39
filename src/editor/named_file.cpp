// A file named from outside the window, opened as if the user had chosen it in the lists.
#include "editor/named_file.h"

#include <filesystem>

#include "editor/control_ids.h"
#include "editor/dos_paths.h"
#include "editor/editor.h"
#include "platform/dos/ascii_case.h"
#include "platform/dos/dos_fs.h"
#include "platform/dos/dos_path.h"
#include "profile/file_utils.h"

namespace editor {

std::optional<std::string> NamedFileDosPath(std::string_view file) {
    std::optional<std::string> dosPath;
    if (platform::dos::IsDriveQualified(file)) {
        dosPath = platform::dos::FullDosPath(file);
    } else if (!file.empty() && file.front() == '/') {
        dosPath = platform::dos::HostToDosPath(std::filesystem::path(file));
    }
    if (!dosPath || dosPath->size() > platform::dos::kMaxPathLength) {
        return std::nullopt;
    }
    return platform::dos::AsciiUpperCopy(*dosPath);
}

void Editor::OpenNamedFile(std::string_view file) {
    const std::optional<std::string> path = NamedFileDosPath(file);
    if (!path || !profile::FileExists(*path)) {
        view_.ShowMessage(ERR_PATH);
        return;
    }
    if (!MayDropValue() || !DriveReady(*path)) {
        return;
    }
    // The three lists move to the file's drive and directory, as the user would move them.
    platform::dos::ChangeDir(DirectoryForChange(*path));
    state_.FullPath = *path;
    state_.FileName = platform::dos::AsciiUpperCopy(FileNameOf(*path));
    RefillDrives();
    ListView& drives = view_.List(ids::IDC_DRIVES);
    if (drives.SelectEntry(profile::DriveLabel(*path)) == -1) {
        drives.SelectIndex(0);
    }
    RefillDirectories(true);
    RefillFiles(false);
    // A file the list does not show (a hidden one, or one without the .INI extension) is
    // opened all the same.
    ListView& files = view_.List(ids::IDC_FILES);
    if (files.SelectEntry(state_.FileName) != -1) {
        FileSelected();
    } else {
        files.SelectIndex(0);
        OpenChosenFile();
    }
}

}  // namespace editor
