// The four most recently opened files at the top of the File menu.
#include <string>

#include <QAction>
#include <QMenu>
#include <QString>

#include "app/command_ids.h"
#include "app/main_window.h"
#include "platform/dos/ascii_case.h"
#include "profile/file_utils.h"
#include "settings/program_settings.h"
#include "ui/text_codec.h"

using namespace app::ids;

namespace {

constexpr int kSeparatorCommand = 0;

bool IsRecentMenuItem(int command) {
    return command == kSeparatorCommand || command == CM_EXIT ||
           (command >= CM_RECENT_1 && command <= CM_RECENT_4);
}

// Longer than a DOS path could be, a path is shown shortened as the path display shortens it,
// so that the menu stays on the screen; the slot keeps it whole.
constexpr std::size_t kMenuPathLength = 128;

// The slot's path as the menu shows it: in lower case, every "&" shown as itself rather
// than taken for the mark of a shortcut letter.
QString MenuText(std::string_view path) {
    const std::string shown =
        path.size() > kMenuPathLength ? profile::ShortenPath(path) : std::string(path);
    return ui::BytesToDisplay(platform::dos::AsciiLowerCopy(shown))
        .replace(QLatin1Char('&'), QLatin1String("&&"));
}

}  // namespace

void app::MainWindow::RebuildRecentMenu() {
    QMenu& menu = FileMenu();
    for (QAction* action : menu.actions()) {
        if (IsRecentMenuItem(action->data().toInt())) {
            menu.removeAction(action);
            // The item may be the one whose choice is running right now.
            action->deleteLater();
        }
    }

    int shown = 0;
    for (int slot = 1; slot <= 4; ++slot) {
        const profile::PathText& path = settings::RecentPaths[static_cast<std::size_t>(slot - 1)];
        if (!path.empty()) {
            AddMenuCommand(menu, MenuText(path), CM_RECENT_1 + slot - 1);
            ++shown;
        }
    }
    if (shown > 0) {
        menu.addSeparator();
    }
    AddMenuCommand(menu, QStringLiteral("E&xit"), CM_EXIT);

    for (profile::PathText& path : settings::RecentPaths) {
        path = platform::dos::AsciiUpperCopy(path);
    }
    // A file was opened: what the Edit menu can do changed with it.
    UpdateEditMenu();
}
