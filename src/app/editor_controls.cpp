// The rules that bring the editing controls in line with the editor state.
#include <QLineEdit>

#include "app/command_ids.h"
#include "app/drop_down_list.h"
#include "app/main_window.h"
#include "profile/file_utils.h"

void MainWindow::ClearFrom(int level) {
    if (level <= 1) {
        List(ids::IDC_DRIVES).Empty();
    }
    if (level <= 2) {
        List(ids::IDC_DIRS).Empty();
    }
    if (level <= 3) {
        List(ids::IDC_FILES).Empty();
    }
    if (level <= 4) {
        List(ids::IDC_SECTIONS).Empty();
    }
    if (level <= 5) {
        List(ids::IDC_KEYS).Empty();
    }
    if (level <= 6) {
        SetControlText(ids::IDC_NEWVALUE, {});
    }
}

void MainWindow::DisableEditing() {
    SetControlText(ids::IDC_ORIGINAL, {});
    SetControlText(ids::IDC_NEWVALUE, {});
    EnableControl(ids::IDC_SECTIONS, false);
    EnableControl(ids::IDC_KEYS, false);
    for (int id = ids::IDB_FILE_HELP; id <= ids::IDB_SAVE; ++id) {
        EnableControl(id, false);
    }
    EnableControl(ids::IDC_NEWVALUE, false);
}

void MainWindow::UpdateValueButtons() {
    SetControlText(ids::IDC_NEWVALUE, state_.NewValue);
    const bool entry = profile::FileExists(state_.FullPath) && !state_.Section.empty() &&
                       !state_.Key.empty() && !state_.NewValue.empty() &&
                       !state_.OriginalValue.empty();
    for (int id : {ids::IDB_PASTE, ids::IDB_RESTORE, ids::IDB_SAVE}) {
        EnableControl(id, entry);
    }
}
