// Deleting the chosen section and adding a new, empty one.
#include <string>

#include "editor/control_ids.h"
#include "editor/editor.h"
#include "editor/file_checks.h"
#include "editor/new_names.h"
#include "platform/ini/ini_edit.h"
#include "profile/profile_target.h"
#include "settings/program_settings.h"

namespace editor {

void Editor::DeleteSection() {
    if (!MayDelete(settings::Settings.ConfirmOnSectionDelete, ASK_DELETE_SECTION, state_.Section)) {
        return;
    }
    // No section chosen: there is nothing to delete, and an empty name addresses none.
    const profile::WriteResult written =
        state_.Section.empty() ? profile::WriteResult{}
                               : profile::DeleteSectionFrom(state_.FullPath, state_.Section);
    state_.Section.Clear();
    state_.Key.Clear();
    state_.NewValue.Clear();
    state_.OriginalValue.Clear();
    ListSections();
    ListKeys();
    ShowChosenValue();
    ReportWrite(written);
}

void Editor::AddSection() {
    // The new entry is chosen once it is added: a typed value would go.
    if (!PassesAttributeChecks() || !MayDropValue()) {
        return;
    }
    const std::optional<profile::EntryText> typed = view_.AskNewSection("New Section to Add...");
    if (!typed) {
        return;
    }
    if (!BackedUpOrAllowed()) {
        return;
    }

    state_.Section = NewSectionName(*typed);
    state_.Key.Clear();
    state_.NewValue.Clear();
    state_.OriginalValue.Clear();

    ListView& sections = view_.List(ids::IDC_SECTIONS);
    profile::EntryText before;
    sections.ReadSelection(before);
    const std::string header = Bracketed(state_.Section);

    // A refused name leaves the file alone and the section of before shown.
    auto refuse = [&](Message message, bool reread) {
        if (reread) {
            ListSections();
        }
        sections.SelectEntry(before);
        ListKeys();
        ShowChosenValue();
        view_.ShowMessage(message);
    };
    if (sections.SelectEntry(header) >= 0) {
        refuse(ERR_DUP_SECTION, false);
        return;
    }
    if (!platform::ini::IsWritableSectionName(state_.Section)) {
        refuse(ERR_SECTION_NAME, false);
        return;
    }
    // The list may be older than the file, and "[ Colors ]" is the section Colors too.
    if (FileHasSection(state_.FullPath, state_.Section)) {
        refuse(ERR_DUP_SECTION, true);
        return;
    }

    BlankValues();
    const profile::WriteResult written = profile::AddSectionTo(state_.FullPath, state_.Section);
    ListSections();
    if (sections.SelectEntry(header) < 0) {
        sections.SelectIndex(0);
    }
    ListKeys();
    ShowChosenValue();
    ReportWrite(written);
}

}  // namespace editor
