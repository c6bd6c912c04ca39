// The steps every writing command shares: the attribute checks, the confirmation with its
// status messages, the backup when switched on, and the end of a write.
#include "editor/control_ids.h"
#include "editor/editor.h"
#include "profile/file_utils.h"
#include "profile/profile_target.h"
#include "settings/program_settings.h"

namespace editor {

bool Editor::PassesAttributeChecks() {
    // MakeBackup stores the user's answer here when a copy fails; without this reset, an earlier
    // No would block later commands.
    state_.Proceed = true;
    if (profile::IsReadOnly(state_.FullPath)) {
        view_.ShowMessage(ERR_READ_ONLY);
        return false;
    }
    if (!profile::IsEditable(state_.FullPath)) {
        view_.ShowMessage(ERR_NOT_ARCHIVE);
        return false;
    }
    return true;
}

bool Editor::Confirmed(Question question, std::string_view what) {
    view_.ShowStatus(STATUS_PENDING, state_.FileName);
    const Answer answer = view_.Ask(question, what);
    view_.ShowStatus(STATUS_READY);
    return answer == Answer::Yes;
}

// With backups switched off, Proceed keeps the value it had, so PassesAttributeChecks must have
// run first in the same command.
bool Editor::BackedUpOrAllowed(WriteKind kind) {
    if (settings::Settings.BackupFiles > 0) {
        MakeBackup();
    }
    if (state_.Proceed) {
        NoteTextBefore(kind);
    }
    return state_.Proceed;
}

bool Editor::MayDelete(int confirmSwitch, Question question, std::string_view what) {
    if (!PassesAttributeChecks()) {
        return false;
    }
    if (confirmSwitch > 0 && !Confirmed(question, what)) {
        return false;
    }
    // Any question other than ASK_DELETE_SECTION is recorded as a key deletion.
    if (!BackedUpOrAllowed(question == ASK_DELETE_SECTION ? WriteKind::kDeleteSection
                                                          : WriteKind::kDeleteKey)) {
        return false;
    }
    // Blanking waits until every step has agreed, so a refused deletion leaves the values
    // displayed.
    BlankValues();
    return true;
}

void Editor::ReportWrite(const profile::WriteResult& written) {
    if (!written) {
        // A failed write drops its pending entry, so that it cannot enter the history.
        pending_.reset();
        view_.ShowWriteError(state_.FullPath, written.failure);
        return;
    }
    RecordWrite();
}

}  // namespace editor
