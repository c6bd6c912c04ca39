// Restore from the backup: what the backup would change, shown first, then the backup's text
// written over the file through the profile functions' locked write, as an undoable write.
#include <string>

#include "editor/backup_path.h"
#include "editor/document_text.h"
#include "editor/dos_paths.h"
#include "editor/editor.h"
#include "platform/dos/ascii_case.h"
#include "platform/ini/ini_diff.h"
#include "platform/ini/locked_write.h"
#include "platform/ini/write_failure.h"
#include "profile/file_utils.h"
#include "profile/profile_target.h"
#include "settings/program_settings.h"

namespace editor {

namespace {

// The line view stops here; the entries above it still tell every difference.
constexpr std::size_t kMostPreviewLines = 2000;

std::string ConfiguredBackupPath(std::string_view fullPath) {
    return profile::MakeBackupPath(fullPath, BackupExtension(settings::Settings.BackupExtension));
}

char Mark(platform::ini::Change change) {
    switch (change) {
        case platform::ini::Change::kAdded:
            return '+';
        case platform::ini::Change::kRemoved:
            return '-';
        case platform::ini::Change::kChanged:
            return '~';
    }
    return '~';
}

// One line for each section and key the restore adds, removes or changes.
std::vector<std::string> EntryLines(const std::vector<platform::ini::SectionDifference>& diff) {
    std::vector<std::string> lines;
    for (const auto& section : diff) {
        lines.push_back(std::string(1, Mark(section.change)) + " [" + section.name + "]");
        for (const auto& key : section.keys) {
            std::string line = "    ";
            line += Mark(key.change);
            line += ' ';
            line += key.name;
            switch (key.change) {
                case platform::ini::Change::kAdded:
                    line += "=" + key.after;
                    break;
                case platform::ini::Change::kRemoved:
                    line += "=" + key.before;
                    break;
                case platform::ini::Change::kChanged:
                    line += "=" + key.before + "  ->  " + key.after;
                    break;
            }
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

// The changed lines: "- " the file's, "+ " the backup's, each without its line end.
std::vector<std::string> LineView(const LineChange& change) {
    std::vector<std::string> lines;
    auto add = [&](std::string_view mark, std::string_view line) {
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
            line.remove_suffix(1);
        }
        if (lines.size() < kMostPreviewLines) {
            lines.push_back(std::string(mark) + std::string(line));
        }
    };
    lines.push_back("@ line " + std::to_string(change.firstLine + 1));
    for (const std::string& line : change.before) {
        add("- ", line);
    }
    for (const std::string& line : change.after) {
        add("+ ", line);
    }
    return lines;
}

}  // namespace

bool Editor::CanRestoreFromBackup() const {
    if (!profile::FileExists(state_.FullPath)) {
        return false;
    }
    const std::string backup = ConfiguredBackupPath(state_.FullPath);
    return !backup.empty() && !platform::dos::AsciiEqualIgnoreCase(backup, state_.FullPath) &&
           profile::FileExists(backup);
}

void Editor::RestoreFromBackup() {
    if (!CanRestoreFromBackup() || !MayReplaceShownValue() || !PassesAttributeChecks()) {
        return;
    }
    const std::string path = state_.FullPath.str();
    const std::string backup = ConfiguredBackupPath(path);
    const auto fileDoc = ReadDocument(path);
    const auto backupDoc = ReadDocument(backup);
    if (!fileDoc || !backupDoc) {
        view_.ShowMessage(ERR_PATH);
        return;
    }
    const std::optional<LineChange> lines = DiffLines(fileDoc->Bytes(), backupDoc->Bytes());
    if (!lines) {
        view_.SetStatusTexts("The backup holds the same text as the file.", state_.FileName);
        return;
    }
    RestorePreview preview;
    preview.fileName = state_.FileName.str();
    preview.backupName = FileNameOf(backup);
    preview.entries = EntryLines(platform::ini::DiffDocuments(*fileDoc, *backupDoc));
    preview.lines = LineView(*lines);
    if (view_.ConfirmRestore(preview) != Answer::Yes) {
        return;
    }

    // No backup is made first: it would be made over the very copy being restored. The undo
    // keeps the way back.
    NoteTextBefore(WriteKind::kRestore);
    const std::string& text = backupDoc->Bytes();
    const bool ok = platform::ini::ChangeProfileFile(
        path, [&](const platform::ini::IniDocument& current, std::optional<std::string>& bytes) {
            if (current.Bytes() != text) {
                bytes = text;
            }
            return true;
        });
    if (!ok) {
        pending_.reset();
        view_.ShowWriteError(path, platform::ini::LastWriteFailure());
        return;
    }
    RecordWrite();
    // The other programs hear of it as of a save (WIN.INI only).
    profile::ValueSavedUnchanged(path, state_.Section);
    const std::string section = state_.Section.str();
    const std::string key = state_.Key.str();
    ShowEntry(section, key, true);
    view_.SetStatusTexts("Restored from " + preview.backupName + ".", state_.FileName);
}

}  // namespace editor
