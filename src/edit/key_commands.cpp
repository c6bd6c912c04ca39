// Deleting the chosen key and adding a key with its value to the chosen section.
#include <string>

#include "app/command_ids.h"
#include "app/drop_down_list.h"
#include "app/main_window.h"
#include "edit/edit_messages.h"
#include "edit/edit_steps.h"
#include "edit/new_names.h"
#include "platform/ini/ini_edit.h"
#include "platform/ini/ini_text.h"
#include "profile/profile_target.h"
#include "settings/program_settings.h"
#include "ui/input_dialog.h"
#include "ui/lines_dialog.h"
#include "ui/message_dialog.h"

void app::MainWindow::DeleteKey() {
    app::EditorState& state = State();
    if (!edit::MayDelete(*this, settings::Settings.ConfirmOnEntryDelete, &ui::ConfirmDeleteKey,
                         state.Key)) {
        return;
    }
    // No key chosen: there is nothing to delete (an empty key name addresses no key).
    const profile::WriteResult written =
        state.Key.empty() ? profile::WriteResult{}
                          : profile::DeleteKeyFrom(state.FullPath, state.Section, state.Key);
    state.Key.Clear();
    state.NewValue.Clear();
    state.OriginalValue.Clear();
    ListKeys();
    if (List(app::ids::IDC_KEYS).Count() < 1) {
        ListSections();
        ListKeys();
    }
    LoadValue();
    UpdateValueButtons();
    if (!written) {
        edit::ShowWriteError(this, state.FullPath, written.failure);
    }
}

void app::MainWindow::AddKey() {
    if (!edit::PassesAttributeChecks(*this)) {
        return;
    }
    app::EditorState& state = State();
    ui::KeyInput input;
    input.line1 = "Current Section...";
    input.line2 = edit::Bracketed(state.Section);
    input.line3 = "New Keyname to Add...";
    input.line4 = "New Entry String/Value (required)...";
    if (ui::AskNewKey(this, input) != 1) {
        return;
    }
    if (!edit::BackedUpOrAllowed(*this)) {
        return;
    }

    state.NewValue = input.value.view();
    state.OriginalValue = state.NewValue.view();
    state.Key = edit::NewKeyName(input.key);
    state.NewValue = edit::NewKeyValue(state.NewValue);

    app::DropDownList& keys = List(app::ids::IDC_KEYS);
    profile::EntryText before;
    keys.ReadSelection(before);

    // A refused name or value leaves the file alone and the key of before shown.
    auto refuse = [&](auto code) {
        keys.SelectEntry(before);
        LoadValue();
        UpdateValueButtons();
        edit::ShowEditError(this, code);
    };
    if (keys.SelectEntry(state.Key) >= 0) {
        refuse(ui::ERR_DUP_KEY);
        return;
    }
    if (!platform::ini::IsWritableKeyName(state.Key)) {
        refuse(edit::ERR_KEY_NAME);
        return;
    }
    if (!platform::ini::IsWritableValue(state.NewValue)) {
        refuse(edit::ERR_VALUE_REFUSED);
        return;
    }
    // The key list may be older than the file, and " Dev " is the key Dev too: a write would
    // replace that key's value instead of adding one.
    if (edit::FileHasKey(state.FullPath, state.Section, state.Key)) {
        const std::string existing(platform::ini::TrimBlanks(state.Key));
        if (keys.SelectEntry(existing) >= 0) {
            refuse(ui::ERR_DUP_KEY);
            return;
        }
        // Added since the list was filled: show it, so the refusal can be seen to be right.
        ListKeys();
        if (keys.SelectEntry(existing) < 0) {
            keys.SelectEntry(before);
        }
        LoadValue();
        UpdateValueButtons();
        edit::ShowEditError(this, ui::ERR_DUP_KEY);
        return;
    }

    state.OriginalValue = state.NewValue.view();
    SetControlText(app::ids::IDC_ORIGINAL, "");
    SetControlText(app::ids::IDC_NEWVALUE, "");
    const profile::WriteResult written =
        profile::AddKeyTo(state.FullPath, state.Section, state.Key, state.NewValue);
    const std::string added(state.Key.view());
    ListKeys();
    if (keys.SelectEntry(added) < 0 && keys.SelectEntry(platform::ini::TrimBlanks(added)) < 0) {
        keys.SelectIndex(0);
    }
    LoadValue();
    UpdateValueButtons();
    if (!written) {
        edit::ShowWriteError(this, state.FullPath, written.failure);
    }
}
