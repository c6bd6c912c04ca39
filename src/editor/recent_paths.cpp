// The four most recently opened files: which goes to the front, and opening one of them.
#include <string>

#include "editor/editor.h"
#include "editor/recent_order.h"
#include "platform/dos/ascii_case.h"
#include "platform/dos/dos_path.h"
#include "profile/file_utils.h"
#include "settings/program_settings.h"

namespace editor {

void Editor::PromoteRecentPath() {
    // A directory pattern, or a file gone meanwhile, leaves the list alone.
    if (!profile::FileExists(state_.FullPath)) {
        return;
    }
    state_.FullPath = platform::dos::AsciiUpperCopy(state_.FullPath);

    RecentSlots order;
    for (std::size_t k = 0; k < order.size(); ++k) {
        order[k] = settings::RecentPaths[k].str();
    }
    order = PromotePath(order, state_.FullPath);
    for (std::size_t k = 0; k < order.size(); ++k) {
        settings::RecentPaths[k] = order[k];
    }
    view_.RebuildRecentMenu();
}

void Editor::OpenRecentPath(int slot) {
    if (slot < 1 || slot > 4) {
        return;
    }
    const std::string path = settings::RecentPaths[static_cast<std::size_t>(slot - 1)].str();
    // A hand-edited settings file may hold anything; only a full path names a file wherever
    // the browser stands.
    if (!platform::dos::IsFullDosPath(path) || !profile::FileExists(path)) {
        // The entry stays: the file may come back (a disk put in again).
        view_.ShowMessage(ERR_PATH);
        return;
    }
    if (!MayDropValue()) {
        return;
    }
    state_.FullPath = path;
    // Moved before the file is opened, so a cancelled disk question leaves it at the front.
    if (slot > 1) {
        PromoteRecentPath();
    }
    OpenPath();
}

}  // namespace editor
