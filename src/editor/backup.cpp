// The backup copy that every writing command can make before it writes.
#include <filesystem>
#include <string>
#include <string_view>

#include "editor/backup_path.h"
#include "editor/editor.h"
#include "platform/dos/dos_path.h"
#include "platform/ini/ini_text.h"
#include "profile/file_utils.h"
#include "settings/program_settings.h"

namespace editor {

std::string_view BackupExtension(int setting) {
    switch (setting) {
        case 2:
            return "DOC";
        case 3:
            return "TXT";
        default:
            return "BAK";
    }
}

namespace {

// Whether two DOS paths lead to the same file on the host, through symbolic links: a copy from
// one to the other would be no copy, and the write would then go through it.
bool SameHostFile(std::string_view a, std::string_view b) {
    const auto hostA = platform::dos::DosToHostPath(a);
    const auto hostB = platform::dos::DosToHostPath(b);
    if (!hostA || !hostB) {
        return false;
    }
    std::error_code ec;
    const std::filesystem::path realA = std::filesystem::canonical(*hostA, ec);
    if (ec) {
        return false;
    }
    const std::filesystem::path realB = std::filesystem::canonical(*hostB, ec);
    return !ec && realA == realB;
}

}  // namespace

// Copies the current file next to itself; false when no faithful copy was made.
bool Editor::CopyToBackup() {
    EditorState& state = state_;
    if (state.FullPath.empty() || !profile::FileExists(state.FullPath)) {
        return false;
    }
    // The file system that holds the file's directory, where the backup goes: a mount below
    // the drive's root has its own free space.
    const std::int32_t free = profile::FreeSpaceKBAt(state.FullPath);
    const std::int32_t size = profile::FileSizeKB(state.FullPath);
    if (size > free) {
        return false;
    }
    state.BackupPath = profile::MakeBackupPath(state.FullPath,
                                               BackupExtension(settings::Settings.BackupExtension));

    view_.PutUpWaitCursor();
    view_.ShowStatus(STATUS_PROCESSING, ".INI file backup.");
    // A path too long for its field comes back empty, and a file opened under another
    // extension than INI would be its own backup: neither may be copied over.
    const bool ok = !state.BackupPath.empty() &&
                    !platform::dos::AsciiEqualIgnoreCase(state.BackupPath, state.FullPath) &&
                    !SameHostFile(state.FullPath, state.BackupPath) &&
                    profile::CopyFile(state.FullPath, state.BackupPath);
    view_.RestoreCursor();
    view_.ShowStatus(STATUS_READY);
    return ok;
}

void Editor::MakeBackup() {
    if (CopyToBackup()) {
        return;
    }
    state_.Proceed = view_.Ask(ASK_BACKUP_FAILED) == Answer::Yes;
}

}  // namespace editor
