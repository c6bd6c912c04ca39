// Deleting the chosen key and adding a key with its value to the chosen section.
#include <string>

#include "editor/control_ids.h"
#include "editor/editor.h"
#include "editor/file_checks.h"
#include "editor/new_names.h"
#include "platform/ini/ini_edit.h"
#include "platform/ini/ini_text.h"
#include "profile/profile_target.h"
#include "settings/program_settings.h"

namespace editor {

void Editor::DeleteKey() {
    if (!MayDelete(settings::Settings.ConfirmOnEntryDelete, ASK_DELETE_KEY, state_.Key)) {
        return;
    }
    // No key chosen: there is nothing to delete (an empty key name addresses no key).
    const profile::WriteResult written =
        state_.Key.empty() ? profile::WriteResult{}
                           : profile::DeleteKeyFrom(state_.FullPath, state_.Section, state_.Key);
    state_.Key.Clear();
    state_.NewValue.Clear();
    state_.OriginalValue.Clear();
    ListKeys();
    if (view_.List(ids::IDC_KEYS).Count() < 1) {
        ListSections();
        ListKeys();
    }
    ShowChosenValue();
    ReportWrite(written);
}

void Editor::AddKey() {
    // The new entry is chosen once it is added: a typed value would go.
    if (!PassesAttributeChecks() || !MayDropValue()) {
        return;
    }
    KeyPrompt prompt;
    prompt.line1 = "Current Section...";
    prompt.line2 = Bracketed(state_.Section);
    prompt.line3 = "New Keyname to Add...";
    prompt.line4 = "New Entry String/Value (required)...";
    const std::optional<TypedKey> input = view_.AskNewKey(prompt);
    if (!input) {
        return;
    }
    if (!BackedUpOrAllowed()) {
        return;
    }

    state_.NewValue = input->value.view();
    state_.OriginalValue = state_.NewValue.view();
    state_.Key = NewKeyName(input->key);
    state_.NewValue = NewKeyValue(state_.NewValue);

    ListView& keys = view_.List(ids::IDC_KEYS);
    profile::EntryText before;
    keys.ReadSelection(before);

    // A refused name or value leaves the file alone and the key of before shown.
    auto refuse = [&](Message message) {
        keys.SelectEntry(before);
        ShowChosenValue();
        view_.ShowMessage(message);
    };
    if (keys.SelectEntry(state_.Key) >= 0) {
        refuse(ERR_DUP_KEY);
        return;
    }
    if (!platform::ini::IsWritableKeyName(state_.Key)) {
        refuse(ERR_KEY_NAME);
        return;
    }
    if (!platform::ini::IsWritableValue(state_.NewValue)) {
        refuse(ERR_VALUE_REFUSED);
        return;
    }
    // The key list may be older than the file, and " Dev " is the key Dev too: a write would
    // replace that key's value instead of adding one.
    if (FileHasKey(state_.FullPath, state_.Section, state_.Key)) {
        const std::string existing(platform::ini::TrimBlanks(state_.Key));
        if (keys.SelectEntry(existing) >= 0) {
            refuse(ERR_DUP_KEY);
            return;
        }
        // Added since the list was filled: show it, so the refusal can be seen to be right.
        ListKeys();
        if (keys.SelectEntry(existing) < 0) {
            keys.SelectEntry(before);
        }
        ShowChosenValue();
        view_.ShowMessage(ERR_DUP_KEY);
        return;
    }

    state_.OriginalValue = state_.NewValue.view();
    BlankValues();
    const profile::WriteResult written =
        profile::AddKeyTo(state_.FullPath, state_.Section, state_.Key, state_.NewValue);
    const std::string added(state_.Key.view());
    ListKeys();
    if (keys.SelectEntry(added) < 0 && keys.SelectEntry(platform::ini::TrimBlanks(added)) < 0) {
        keys.SelectIndex(0);
    }
    ShowChosenValue();
    ReportWrite(written);
}

}  // namespace editor
