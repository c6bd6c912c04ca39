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
            editor_.OpenRecentPath(id - app::ids::CM_RECENT_1 + 1);
            break;

        // Browsing: the drive reset and refresh buttons and the five lists.
        case app::ids::IDB_DRIVE_RESET:
            editor_.ResetDrive();
            break;
        case app::ids::IDB_DIR_REFRESH:
            editor_.RefreshDirectories();
            break;
        case app::ids::IDB_FILE_REFRESH:
            editor_.RefreshFiles();
            break;
        case app::ids::IDC_DRIVES:
            editor_.DriveSelected();
            break;
        case app::ids::IDC_DIRS:
            editor_.DirectorySelected();
            break;
        case app::ids::IDC_FILES:
            editor_.FileSelected();
            break;
        case app::ids::IDC_SECTIONS:
            editor_.SectionSelected();
            break;
        case app::ids::IDC_KEYS:
            editor_.KeySelected();
            break;

        // Editing: the configuration command, the section, key and value buttons.
        case app::ids::CM_CONFIGURE:
        case app::ids::IDB_CONFIGURE:
            Configure();
            break;
        case app::ids::IDB_SECTION_DELETE:
            editor_.DeleteSection();
            break;
        case app::ids::IDB_SECTION_NEW:
            editor_.AddSection();
            break;
        case app::ids::IDB_KEY_DELETE:
            editor_.DeleteKey();
            break;
        case app::ids::IDB_KEY_NEW:
            editor_.AddKey();
            break;
        case app::ids::IDB_PASTE:
            editor_.PasteValue();
            break;
        case app::ids::IDB_RESTORE:
            editor_.RestoreValue();
            break;
        case app::ids::IDB_SAVE:
            editor_.SaveValue();
            break;

        default:
            break;
    }
    FollowOpenFile();
}

}  // namespace app
