// Undo and redo of this window's writes: each write's changed lines are kept, and an undo puts
// back the lines it found, through the profile functions' locked write, as long as the file
// still holds the lines it left.
#include <string>

#include "editor/control_ids.h"
#include "editor/document_text.h"
#include "editor/editor.h"
#include "editor/new_names.h"
#include "platform/dos/ascii_case.h"
#include "platform/ini/ini_text.h"
#include "platform/ini/locked_write.h"
#include "platform/ini/write_failure.h"
#include "profile/file_utils.h"
#include "profile/profile_target.h"
#include "settings/program_settings.h"

namespace editor {

void Editor::NoteTextBefore(WriteKind kind) {
    pending_.reset();
    auto before = HeldDocument(state_.FullPath);
    if (!before) {
        return;
    }
    pending_ = PendingWrite{kind, state_.FullPath.str(), std::move(before), state_.Section.str(),
                            state_.Key.str()};
}

void Editor::RecordWrite() {
    if (!pending_) {
        return;
    }
    PendingWrite before = std::move(*pending_);
    pending_.reset();
    // Taken for a write that was not made, before another file was opened.
    if (before.fullPath != state_.FullPath.view()) {
        return;
    }
    // What the write left, as the read of the value shown after it found it: a file just
    // written would otherwise be read whole once more, its time stamps too recent to trust.
    const auto after = HeldDocument(state_.FullPath);
    if (!after) {
        return;
    }
    std::optional<LineChange> lines = DiffLines(before.before->Bytes(), after->Bytes());
    if (!lines) {
        return;  // nothing was written: an unchanged save, a deletion of nothing
    }
    WrittenChange change;
    change.kind = before.kind;
    change.lines = std::move(*lines);
    change.sectionBefore = std::move(before.section);
    change.keyBefore = std::move(before.key);
    change.sectionAfter = state_.Section.str();
    change.keyAfter = state_.Key.str();
    history_.Record(state_.FullPath, std::move(change));
    ++writesRecorded_;
}

bool Editor::MayReplaceShownValue() {
    const std::size_t before = writesRecorded_;
    return MayDropValue() && writesRecorded_ == before;
}

bool Editor::CanUndo() const {
    return profile::FileExists(state_.FullPath) && history_.CanUndo(state_.FullPath);
}

bool Editor::CanRedo() const {
    return profile::FileExists(state_.FullPath) && history_.CanRedo(state_.FullPath);
}

void Editor::Undo() {
    UndoOrRedo(Direction::kBack);
}

void Editor::Redo() {
    UndoOrRedo(Direction::kForward);
}

bool Editor::UndoOrRedo(Direction direction) {
    const bool back = direction == Direction::kBack;
    if (back ? !CanUndo() : !CanRedo()) {
        return false;
    }
    if (!MayReplaceShownValue() || !PassesAttributeChecks()) {
        return false;
    }
    const std::string path = state_.FullPath.str();
    // A copy: the history may change while the questions are up.
    const WrittenChange change = back ? history_.NextUndo(path) : history_.NextRedo(path);
    const std::string what = Describe(change);
    if (settings::Settings.ConfirmOnEntrySave > 0 && !Confirmed(back ? ASK_UNDO : ASK_REDO, what)) {
        return false;
    }
    if (settings::Settings.BackupFiles > 0) {
        MakeBackup();
    }
    if (!state_.Proceed) {
        return false;
    }

    bool linesChanged = false;
    const bool ok = platform::ini::ChangeProfileFile(
        path, [&](const platform::ini::IniDocument& current, std::optional<std::string>& bytes) {
            std::optional<std::string> text =
                ApplyLineChange(current.Bytes(), change.lines, direction);
            if (!text) {
                linesChanged = true;
                return false;
            }
            bytes = std::move(*text);
            return true;
        });
    if (linesChanged) {
        view_.ShowMessage(ERR_UNDO_CHANGED);
        return false;
    }
    if (!ok) {
        view_.ShowWriteError(path, platform::ini::LastWriteFailure());
        return false;
    }
    back ? history_.Undone(path) : history_.Redone(path);
    // The other programs hear of it as of a save (WIN.INI only).
    profile::ValueSavedUnchanged(path, back ? change.sectionBefore : change.sectionAfter);

    if (back) {
        ShowEntry(change.sectionBefore, change.keyBefore, true);
    } else {
        ShowEntry(change.sectionAfter, change.keyAfter, true);
    }
    std::string said = back ? "Undone: " : "Redone: ";
    said += what;
    said += ".";
    view_.SetStatusTexts(said, state_.FileName);
    return true;
}

void Editor::ShowEntry(std::string_view section, std::string_view key, bool reread) {
    if (reread) {
        ListSections();
    }
    ListView& sections = view_.List(ids::IDC_SECTIONS);
    if (!section.empty()) {
        if (sections.SelectEntry(Bracketed(section)) < 0) {
            // "[ Colors ]" in the list is the section Colors.
            for (int i = 0; i < sections.Count(); ++i) {
                std::string_view shown = sections.Entry(i);
                if (shown.size() >= 2 && shown.front() == '[' && shown.back() == ']') {
                    shown = shown.substr(1, shown.size() - 2);
                }
                if (platform::dos::AsciiEqualIgnoreCase(platform::ini::TrimBlanks(shown),
                                                        platform::ini::TrimBlanks(section))) {
                    sections.SelectIndex(i);
                    break;
                }
            }
        }
    }
    ListKeys();
    if (!key.empty()) {
        ListView& keys = view_.List(ids::IDC_KEYS);
        if (keys.SelectEntry(key) < 0) {
            keys.SelectEntry(platform::ini::TrimBlanks(key));
        }
    }
    ShowChosenValue();
    view_.UpdateHelpButtons();
}

}  // namespace editor
