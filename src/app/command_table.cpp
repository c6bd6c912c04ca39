// The response table: every menu command, button and list notification by its id. Buttons and
// menu items do not look at the notification code; a list acts only on code 1, the user's own
// change of its selection.
#include "app/command_ids.h"
#include "app/main_window.h"
#include "ui/lines_dialog.h"

namespace app {

namespace {

bool IsList(int id) {
    return id >= app::ids::IDC_DRIVES && id <= app::ids::IDC_KEYS;
}

}  // namespace

void MainWindow::Dispatch(int id, int notifyCode) {
    if (IsList(id) && notifyCode != app::ids::LIST_SELECTION_CHANGED) {
        return;
    }
    switch (id) {
        // Menu MENU_1 and the three toolbar buttons that run its commands.
        case app::ids::CM_EXIT:
        case app::ids::IDB_EXIT:
            close();  // the close query decides
            break;
        case app::ids::CM_HELP_CONTENTS:
        case app::ids::IDB_HELP:
            HelpContents();
            break;
        case app::ids::CM_ABOUT:
            ui::ShowAbout(this);
            break;

        // Help buttons.
        case app::ids::IDB_FILE_HELP:
            FileHelp();
            break;
        case app::ids::IDB_SECTION_HELP:
            SectionHelp();
            break;

        // Recent paths of the File menu.
        case app::ids::CM_RECENT_1:
        case app::ids::CM_RECENT_1 + 1:
        case app::ids::CM_RECENT_1 + 2:
        case app::ids::CM_RECENT_4:
            OpenRecentPath(id - app::ids::CM_RECENT_1 + 1);
            break;

        // Browsing: the drive reset and refresh buttons and the five lists.
        case app::ids::IDB_DRIVE_RESET:
            ResetDrive();
            break;
        case app::ids::IDB_DIR_REFRESH:
            RefreshDirectories();
            break;
        case app::ids::IDB_FILE_REFRESH:
            RefreshFiles();
            break;
        case app::ids::IDC_DRIVES:
            DriveSelected();
            break;
        case app::ids::IDC_DIRS:
            DirectorySelected();
            break;
        case app::ids::IDC_FILES:
            FileSelected();
            break;
        case app::ids::IDC_SECTIONS:
            SectionSelected();
            break;
        case app::ids::IDC_KEYS:
            KeySelected();
            break;

        // Editing: the configuration command, the section, key and value buttons.
        case app::ids::CM_CONFIGURE:
        case app::ids::IDB_CONFIGURE:
            Configure();
            break;
        case app::ids::IDB_SECTION_DELETE:
            DeleteSection();
            break;
        case app::ids::IDB_SECTION_NEW:
            AddSection();
            break;
        case app::ids::IDB_KEY_DELETE:
            DeleteKey();
            break;
        case app::ids::IDB_KEY_NEW:
            AddKey();
            break;
        case app::ids::IDB_PASTE:
            PasteValue();
            break;
        case app::ids::IDB_RESTORE:
            RestoreValue();
            break;
        case app::ids::IDB_SAVE:
            SaveValue();
            break;

        default:
            break;
    }
}

}  // namespace app
