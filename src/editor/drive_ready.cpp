// The drive test with its retry question.
#include <string>

#include "editor/editor.h"
#include "platform/dos/dos_fs.h"

namespace editor {

bool Editor::DriveReady(std::string_view path) {
    if (path.empty()) {
        return false;
    }
    const std::string root = std::string(1, path.front()) + ":\\";
    const std::string remembered = platform::dos::GetCurrentDir();

    // There is no critical-error box to hold back here: a drive that cannot be read simply
    // refuses to become current, and the user decides whether to try again.
    bool ready = false;
    for (;;) {
        if (platform::dos::ChangeDir(root)) {
            ready = true;
            break;
        }
        if (view_.Ask(ASK_DISK_RETRY) != Answer::Yes) {
            break;
        }
    }

    // Back to where the browser stood, drive included. Should that directory have gone in the
    // meantime, at least the drive is put back.
    if (!platform::dos::ChangeDir(remembered) && !remembered.empty()) {
        platform::dos::SetCurrentDrive(remembered.front());
    }
    return ready;
}

}  // namespace editor
