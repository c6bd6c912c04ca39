// The response table on the real window: menu items and buttons reach their operations.
#include <QMenu>
#include <QMenuBar>

#include "app/command_ids.h"
#include "app/main_window.h"
#include "support/gui/main_window_fixture.h"
#include "support/gui/modal_answers.h"

namespace {

using namespace app::ids;

// Drives the real window through its menu bar and buttons, then checks which dialog appeared or
// which file was loaded. Menu commands are found by the id in an action's data and triggered
// directly, while buttons are pressed by id. Files and settings are written before the window
// starts.
class CommandTableTest : public MainWindowFixture {
  protected:
    // Searches one level of menus and returns null when no item carries the id; each entry of the
    // menu bar must own a menu.
    QAction* MenuItem(int id) {
        for (QAction* menu : Window().menuBar()->actions()) {
            for (QAction* item : menu->menu()->actions()) {
                if (item->data().toInt() == id && !item->isSeparator()) {
                    return item;
                }
            }
        }
        return nullptr;
    }
};

TEST_F(CommandTableTest, MenuItemsAndTheirButtonsOpenTheSameDialogs) {
    StartWindow();
    struct Case {
        int id;
        bool menu;
        const char* title;
    };
    const Case cases[] = {
        {CM_ABOUT, true, "About INI Quintell"},
        {CM_CONFIGURE, true, nullptr},
        {IDB_CONFIGURE, false, nullptr},
    };
    QString configTitle;
    for (const Case& c : cases) {
        // Made anew for each case, so the count below covers one dialog; the answer is set first
        // because a modal dialog holds up its opener.
        ModalAnswers answers;
        answers.Answer(2);
        if (c.menu) {
            QAction* item = MenuItem(c.id);
            ASSERT_NE(item, nullptr) << c.id;
            item->trigger();
        } else {
            Press(c.id);
        }
        ASSERT_EQ(answers.Shown().size(), 1u) << c.id;
        if (c.title != nullptr) {
            EXPECT_EQ(answers.Shown()[0].title, c.title);
        } else if (configTitle.isEmpty()) {
            // The menu case comes first in the table and records the title that the button case
            // must match.
            configTitle = answers.Shown()[0].title;
        } else {
            EXPECT_EQ(answers.Shown()[0].title, configTitle);  // button 202 = command 101
        }
    }
}

TEST_F(CommandTableTest, RecentItemsOfTheFileMenuOpenTheirPaths) {
    WriteDosFile("C:\\WINDOWS\\CONTROL.INI", "[colors]\r\nWindow=255 255 255\r\n");
    WriteDosFile("C:\\WINDOWS\\SYSTEM.INI", "[boot]\r\nshell=progman.exe\r\n");
    WriteSettings({"Last Path 1=C:\\WINDOWS\\CONTROL.INI", "Last Path 2=C:\\WINDOWS\\SYSTEM.INI",
                   "Confirm Exit=0"});
    StartWindow();
    // Recent ids are consecutive: CM_RECENT_1 + 1 is Last Path 2, SYSTEM.INI.
    QAction* second = MenuItem(CM_RECENT_1 + 1);
    ASSERT_NE(second, nullptr);
    second->trigger();
    EXPECT_EQ(Window().State().FullPath.view(), "C:\\WINDOWS\\SYSTEM.INI");
    EXPECT_EQ(Selected(IDC_SECTIONS), "[boot]");
    EXPECT_EQ(Text(IDC_ORIGINAL), "progman.exe");
}

}  // namespace
