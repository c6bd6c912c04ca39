// The rules that bring the editing controls in line with the editor state.
#include "editor/control_ids.h"
#include "editor/editor.h"
#include "profile/file_utils.h"

namespace editor {

// Each test falls through to the next, so a level empties its own list and those that depend on
// it: 4 clears sections, keys and the new value but leaves drives, directories and files.
// FollowFileChange relies on this when it refills the files before ClearFrom(4). Above 6 nothing
// happens.
void Editor::ClearFrom(int level) {
    if (level <= 1) {
        view_.List(ids::IDC_DRIVES).Empty();
    }
    if (level <= 2) {
        view_.List(ids::IDC_DIRS).Empty();
    }
    if (level <= 3) {
        view_.List(ids::IDC_FILES).Empty();
    }
    if (level <= 4) {
        view_.List(ids::IDC_SECTIONS).Empty();
        sectionCounts_.MarkStale();
    }
    if (level <= 5) {
        view_.List(ids::IDC_KEYS).Empty();
        keyCounts_.MarkStale();
    }
    if (level <= 6) {
        view_.SetControlText(ids::IDC_NEWVALUE, {});
    }
}

void Editor::DisableEditing() {
    BlankValues();
    view_.EnableControl(ids::IDC_SECTIONS, false);
    view_.EnableControl(ids::IDC_KEYS, false);
    // The ids from IDB_FILE_HELP to IDB_SAVE are walked as one unbroken range, so an id placed
    // between them is disabled too.
    for (int id = ids::IDB_FILE_HELP; id <= ids::IDB_SAVE; ++id) {
        view_.EnableControl(id, false);
    }
    view_.EnableControl(ids::IDC_NEWVALUE, false);
}

void Editor::BlankValues() {
    view_.SetControlText(ids::IDC_ORIGINAL, {});
    view_.SetControlText(ids::IDC_NEWVALUE, {});
}

void Editor::UpdateValueButtons() {
    view_.SetControlText(ids::IDC_NEWVALUE, state_.NewValue);
    // Any listed key, an empty value included; never a name or value held cut.
    const bool entry = profile::FileExists(state_.FullPath) && !state_.Section.empty() &&
                       !state_.Key.empty() && !state_.EntryCut;
    for (int id : {ids::IDB_PASTE, ids::IDB_RESTORE, ids::IDB_SAVE}) {
        view_.EnableControl(id, entry);
    }
}

void Editor::ShowChosenValue() {
    // LoadValue goes first because UpdateValueButtons shows state_.NewValue and tests EntryCut.
    LoadValue();
    UpdateValueButtons();
}

}  // namespace editor
