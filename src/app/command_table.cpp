// The response table: every menu command, button and list notification by its id. Buttons and
// menu items do not look at the notification code; a list acts only on code 1, the user's own
// change of its selection.
#include "app/command_ids.h"
#include "app/main_window.h"
#include "ui/lines_dialog.h"

namespace {

bool IsList(int id) {
    return id >= ids::IDC_DRIVES && id <= ids::IDC_KEYS;
}

}  // namespace

void MainWindow::Dispatch(int id, int notifyCode) {
    if (IsList(id) && notifyCode != ids::LIST_SELECTION_CHANGED) {
        return;
    }
    switch (id) {
        // Menu MENU_1 and the three toolbar buttons that run its commands.
        case ids::CM_EXIT:
        case ids::IDB_EXIT:
            close();  // the close query decides
            break;
        case ids::CM_HELP_CONTENTS:
        case ids::IDB_HELP:
            HelpContents();
            break;
        case ids::CM_ABOUT:
            ui::ShowAbout(this);
            break;

        // Help buttons.
        case ids::IDB_FILE_HELP:
            FileHelp();
            break;
        case ids::IDB_SECTION_HELP:
            SectionHelp();
            break;

        // Recent paths of the File menu.
        case ids::CM_RECENT_1:
        case ids::CM_RECENT_1 + 1:
        case ids::CM_RECENT_1 + 2:
        case ids::CM_RECENT_4:
            OpenRecentPath(id - ids::CM_RECENT_1 + 1);
            break;

        // Browsing: the drive reset and refresh buttons and the five lists.
        case ids::IDB_DRIVE_RESET:
            ResetDrive();
            break;
        case ids::IDB_DIR_REFRESH:
            RefreshDirectories();
            break;
        case ids::IDB_FILE_REFRESH:
            RefreshFiles();
            break;
        case ids::IDC_DRIVES:
            DriveSelected();
            break;
        case ids::IDC_DIRS:
            DirectorySelected();
            break;
        case ids::IDC_FILES:
            FileSelected();
            break;
        case ids::IDC_SECTIONS:
            SectionSelected();
            break;
        case ids::IDC_KEYS:
            KeySelected();
            break;

        // Editing: the configuration command, the section, key and value buttons.
        case ids::CM_CONFIGURE:
        case ids::IDB_CONFIGURE:
            Configure();
            break;
        case ids::IDB_SECTION_DELETE:
            DeleteSection();
            break;
        case ids::IDB_SECTION_NEW:
            AddSection();
            break;
        case ids::IDB_KEY_DELETE:
            DeleteKey();
            break;
        case ids::IDB_KEY_NEW:
            AddKey();
            break;
        case ids::IDB_PASTE:
            PasteValue();
            break;
        case ids::IDB_RESTORE:
            RestoreValue();
            break;
        case ids::IDB_SAVE:
            SaveValue();
            break;

        default:
            break;
    }
}
