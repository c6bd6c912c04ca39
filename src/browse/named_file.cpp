// A file named from outside the window, opened as if the user had chosen it in the lists.
#include "browse/named_file.h"

#include <filesystem>

#include "app/command_ids.h"
#include "app/drop_down_list.h"
#include "app/main_window.h"
#include "browse/dos_paths.h"
#include "platform/dos/ascii_case.h"
#include "platform/dos/dos_fs.h"
#include "platform/dos/dos_path.h"
#include "profile/file_utils.h"
#include "ui/message_dialog.h"

using namespace app::ids;

namespace browse {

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

}  // namespace browse

void app::MainWindow::OpenNamedFile(std::string_view file) {
    const std::optional<std::string> path = browse::NamedFileDosPath(file);
    if (!path || !profile::FileExists(*path)) {
        ui::ShowError(this, ui::ERR_PATH);
        return;
    }
    app::EditorState& state = State();
    if (!DriveReady(*path)) {
        return;
    }
    // The three lists move to the file's drive and directory, as the user would move them.
    platform::dos::ChangeDir(browse::DirectoryForChange(*path));
    state.FullPath = *path;
    state.FileName = platform::dos::AsciiUpperCopy(browse::FileNameOf(*path));
    RefillDrives();
    if (List(IDC_DRIVES).SelectEntry(profile::DriveLabel(*path)) == -1) {
        List(IDC_DRIVES).SelectIndex(0);
    }
    RefillDirectories(true);
    RefillFiles(false);
    // A file the list does not show (a hidden one, or one without the .INI extension) is
    // opened all the same.
    if (List(IDC_FILES).SelectEntry(state.FileName) != -1) {
        FileSelected();
    } else {
        List(IDC_FILES).SelectIndex(0);
        OpenChosenFile();
    }
}
