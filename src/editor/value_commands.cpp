// Save, restore and paste of the value shown for the chosen key.
#include <string>

#include "editor/control_ids.h"
#include "editor/editor.h"
#include "platform/ini/ini_edit.h"
#include "profile/file_utils.h"
#include "profile/profile_target.h"
#include "settings/program_settings.h"

namespace editor {

namespace {

// A list's selection must exist and be non-empty for a save to know its target.
bool HasSelectedEntry(const ListView& list) {
    profile::EntryText scratch;
    return list.ReadSelection(scratch) >= 0 && !scratch.empty();
}

}  // namespace

bool Editor::SaveValue() {
    state_.Proceed = true;
    if (!profile::FileExists(state_.FullPath)) {
        return false;
    }
    if (!PassesAttributeChecks()) {
        return false;
    }
    if (state_.Section.empty() || !HasSelectedEntry(view_.List(ids::IDC_SECTIONS))) {
        return false;
    }
    if (state_.Key.empty() || !HasSelectedEntry(view_.List(ids::IDC_KEYS))) {
        return false;
    }
    // A name or value held cut is never written back: the rest of it would be lost.
    if (state_.EntryCut) {
        return false;
    }

    const bool modified = view_.ValueEdited();
    if (modified) {
        // A key the file holds under a name no write can make ("[x" of "[x=1"): a report of
        // its own, neither a failed write nor a name the user typed.
        if (!platform::ini::IsWritableKeyName(state_.Key)) {
            view_.ShowMessage(ERR_KEY_UNWRITABLE);
            return false;
        }
        // NewValue is what the program last put into the edit or took from it.
        state_.NewValue = view_.EditedValue(state_.NewValue, decltype(state_.NewValue)::kCapacity);
        if (!platform::ini::IsWritableValue(state_.NewValue)) {
            // The edit keeps what was typed, so it can be put right.
            view_.ShowMessage(ERR_VALUE_REFUSED);
            return false;
        }
    }

    if (settings::Settings.ConfirmOnEntrySave > 0 && !Confirmed(ASK_SAVE, state_.FileName)) {
        return false;
    }
    if (!BackedUpOrAllowed()) {
        return false;
    }

    // Another program may have written the key since it was read: its value is not
    // overwritten without the user's word. Asked last, just before the write.
    if (modified) {
        const std::string onDisk = profile::ReadValue(state_.FullPath, state_.Section, state_.Key);
        if (onDisk != state_.OriginalValue.view() &&
            view_.AskOverwrite(state_.Key, state_.OriginalValue, onDisk) != Answer::Yes) {
            return false;
        }
    }
    // An untouched value is the one read when the key was loaded: writing it back could only
    // cut a value longer than the field, or undo what another program wrote since.
    profile::WriteResult written;
    if (modified) {
        written =
            profile::SaveValueTo(state_.FullPath, state_.Section, state_.Key, state_.NewValue);
    } else {
        profile::ValueSavedUnchanged(state_.FullPath, state_.Section);
    }
    ShowChosenValue();
    ReportWrite(written);
    return written.ok;
}

void Editor::RestoreValue() {
    state_.NewValue = state_.OriginalValue.view();
    view_.SetControlText(ids::IDC_NEWVALUE, state_.NewValue);
}

void Editor::PasteValue() {
    if (!view_.PasteIntoValue()) {
        view_.ShowMessage(ERR_CLIPBOARD_EMPTY);
    }
}

}  // namespace editor
