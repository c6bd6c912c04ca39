// Deleting the chosen section and adding a new, empty one.
#include <string>

#include "app/command_ids.h"
#include "app/drop_down_list.h"
#include "app/main_window.h"
#include "edit/edit_messages.h"
#include "edit/edit_steps.h"
#include "edit/new_names.h"
#include "platform/ini/ini_edit.h"
#include "profile/profile_target.h"
#include "settings/program_settings.h"
#include "ui/input_dialog.h"
#include "ui/lines_dialog.h"
#include "ui/message_dialog.h"

// The section name is cleared only after the delete has used it. The section list is then refilled
// before the key list, and the value is loaded last, since each depends on the choice before it. A
// failed write is reported at the very end, once the window shows the reread lists.
void app::MainWindow::DeleteSection() {
    app::EditorState& state = State();
    if (!edit::MayDelete(*this, settings::Settings.ConfirmOnSectionDelete,
                         &ui::ConfirmDeleteSection, state.Section)) {
        return;
    }
    // No section chosen: there is nothing to delete, and an empty name addresses none.
    const profile::WriteResult written =
        state.Section.empty() ? profile::WriteResult{}
                              : profile::DeleteSectionFrom(state.FullPath, state.Section);
    state.Section.Clear();
    state.Key.Clear();
    state.NewValue.Clear();
    state.OriginalValue.Clear();
    ListSections();
    ListKeys();
    LoadValue();
    UpdateValueButtons();
    if (!written) {
        edit::ShowWriteError(this, state.FullPath, written.failure);
    }
}

void app::MainWindow::AddSection() {
    if (!edit::PassesAttributeChecks(*this)) {
        return;
    }
    ui::SectionInput input;
    input.line1 = "New Section to Add...";
    // Any result but 1 ends the command here, before a backup is made or the editing state is
    // touched.
    if (ui::AskNewSection(this, input) != 1) {
        return;
    }
    if (!edit::BackedUpOrAllowed(*this)) {
        return;
    }

    app::EditorState& state = State();
    state.Section = edit::NewSectionName(input.name);
    state.Key.Clear();
    state.NewValue.Clear();
    state.OriginalValue.Clear();

    app::DropDownList& sections = List(app::ids::IDC_SECTIONS);
    profile::EntryText before;
    // The selection has to be read before the duplicate test below, because SelectEntry moves it
    // when it finds the name.
    sections.ReadSelection(before);
    // The section list is searched by the bracketed form, while the file functions take
    // state.Section without it.
    const std::string header = edit::Bracketed(state.Section);

    // A refused name leaves the file alone and the section of before shown.
    auto refuse = [&](auto code, bool reread) {
        // Only a duplicate found in the file but not in the list asks for a refill. It comes
        // before the reselection, which would otherwise be made in the outdated list.
        if (reread) {
            ListSections();
        }
        sections.SelectEntry(before);
        ListKeys();
        LoadValue();
        UpdateValueButtons();
        edit::ShowEditError(this, code);
    };
    if (sections.SelectEntry(header) >= 0) {
        refuse(ui::ERR_DUP_SECTION, false);
        return;
    }
    if (!platform::ini::IsWritableSectionName(state.Section)) {
        refuse(edit::ERR_SECTION_NAME, false);
        return;
    }
    // The list may be older than the file, and "[ Colors ]" is the section Colors too.
    if (edit::FileHasSection(state.FullPath, state.Section)) {
        refuse(ui::ERR_DUP_SECTION, true);
        return;
    }

    SetControlText(app::ids::IDC_ORIGINAL, "");
    SetControlText(app::ids::IDC_NEWVALUE, "");
    const profile::WriteResult written = profile::AddSectionTo(state.FullPath, state.Section);
    ListSections();
    // The new header can be absent from the refilled list, for instance after a failed write; the
    // first entry is then chosen before the keys are listed.
    if (sections.SelectEntry(header) < 0) {
        sections.SelectIndex(0);
    }
    ListKeys();
    LoadValue();
    UpdateValueButtons();
    if (!written) {
        edit::ShowWriteError(this, state.FullPath, written.failure);
    }
}
