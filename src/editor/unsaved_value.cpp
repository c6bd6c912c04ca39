// A typed value that has not been saved: the question before a move drops it.
#include <string>

#include "editor/control_ids.h"
#include "editor/editor.h"
#include "profile/file_utils.h"
#include "settings/program_settings.h"

namespace editor {

bool Editor::ValueChanged() const {
    if (!view_.ValueEdited() || state_.EntryCut || state_.Section.empty() || state_.Key.empty() ||
        !profile::FileExists(state_.FullPath)) {
        return false;
    }
    // Typed back to the value as read, it is not edited.
    return TypedValue() != state_.OriginalValue.view();
}

std::string Editor::TypedValue() const {
    return view_.EditedValue(state_.NewValue, decltype(state_.NewValue)::kCapacity);
}

bool Editor::ChooseEntry(std::string_view section, std::string_view key) {
    const bool sectionFound =
        view_.List(ids::IDC_SECTIONS).SelectEntry("[" + std::string(section) + "]") >= 0;
    ListKeys();
    const bool keyFound = sectionFound && view_.List(ids::IDC_KEYS).SelectEntry(key) >= 0;
    ShowChosenValue();
    view_.UpdateHelpButtons();
    return keyFound;
}

bool Editor::MayDropValue() {
    if (settings::Settings.ConfirmOnDiscard <= 0 || !ValueChanged()) {
        return true;
    }
    switch (view_.Ask(ASK_DISCARD, state_.Key)) {
        case Answer::No:
            return true;
        case Answer::Cancel:
            return false;
        case Answer::Yes:
            break;
    }
    return SaveValue();
}

}  // namespace editor
