// The rules that bring the editing controls in line with the editor state.
#include <QLineEdit>

#include "app/command_ids.h"
#include "app/drop_down_list.h"
#include "app/main_window.h"
#include "profile/file_utils.h"

namespace app {

void MainWindow::ClearFrom(int level) {
    if (level <= 1) {
        List(app::ids::IDC_DRIVES).Empty();
    }
    if (level <= 2) {
        List(app::ids::IDC_DIRS).Empty();
    }
    if (level <= 3) {
        List(app::ids::IDC_FILES).Empty();
    }
    if (level <= 4) {
        List(app::ids::IDC_SECTIONS).Empty();
    }
    if (level <= 5) {
        List(app::ids::IDC_KEYS).Empty();
    }
    if (level <= 6) {
        SetControlText(app::ids::IDC_NEWVALUE, {});
    }
}

void MainWindow::DisableEditing() {
    SetControlText(app::ids::IDC_ORIGINAL, {});
    SetControlText(app::ids::IDC_NEWVALUE, {});
    EnableControl(app::ids::IDC_SECTIONS, false);
    EnableControl(app::ids::IDC_KEYS, false);
    for (int id = app::ids::IDB_FILE_HELP; id <= app::ids::IDB_SAVE; ++id) {
        EnableControl(id, false);
    }
    EnableControl(app::ids::IDC_NEWVALUE, false);
}

void MainWindow::UpdateValueButtons() {
    SetControlText(app::ids::IDC_NEWVALUE, state_.NewValue);
    // Any listed key, an empty value included; never a name or value held cut.
    const bool entry = profile::FileExists(state_.FullPath) && !state_.Section.empty() &&
                       !state_.Key.empty() && !state_.EntryCut;
    for (int id : {app::ids::IDB_PASTE, app::ids::IDB_RESTORE, app::ids::IDB_SAVE}) {
        EnableControl(id, entry);
    }
}

}  // namespace app
