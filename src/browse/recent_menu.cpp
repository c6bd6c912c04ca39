// The four most recently opened files at the top of the File menu.
#include <QAction>
#include <QMenu>
#include <QString>
#include <string>

#include "app/command_ids.h"
#include "app/main_window.h"
#include "browse/recent_order.h"
#include "platform/dos/ascii_case.h"
#include "platform/dos/dos_path.h"
#include "profile/file_utils.h"
#include "settings/program_settings.h"
#include "ui/message_dialog.h"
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
}

void app::MainWindow::PromoteRecentPath() {
    app::EditorState& state = State();
    // A directory pattern, or a file gone meanwhile, leaves the list alone.
    if (!profile::FileExists(state.FullPath)) {
        return;
    }
    state.FullPath = platform::dos::AsciiUpperCopy(state.FullPath);

    browse::RecentSlots order;
    for (std::size_t k = 0; k < order.size(); ++k) {
        order[k] = settings::RecentPaths[k].str();
    }
    order = browse::PromotePath(order, state.FullPath);
    for (std::size_t k = 0; k < order.size(); ++k) {
        settings::RecentPaths[k] = order[k];
    }
    RebuildRecentMenu();
}

void app::MainWindow::OpenRecentPath(int slot) {
    if (slot < 1 || slot > 4) {
        return;
    }
    const std::string path = settings::RecentPaths[static_cast<std::size_t>(slot - 1)].str();
    // A hand-edited settings file may hold anything; only a full path names a file wherever
    // the browser stands.
    if (!platform::dos::IsFullDosPath(path) || !profile::FileExists(path)) {
        // The entry stays: the file may come back (a disk put in again).
        ui::ShowError(this, ui::ERR_PATH);
        return;
    }
    State().FullPath = path;
    // Moved before the file is opened, so a cancelled disk question leaves it at the front.
    if (slot > 1) {
        PromoteRecentPath();
    }
    OpenPath();
}
