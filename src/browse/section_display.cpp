// The section list, the key list and the value of the chosen key.
//
// Each list is filled from one pass over the file: one scan gathers every header in file
// order and one read of the key-name list gives every name, so that a file of a hundred
// thousand sections opens in a moment instead of being read once per entry. The entries are
// exactly those the scanner's GetSection(1..n) and the profile functions' key-name list give.
#include <string>
#include <vector>

#include "app/command_ids.h"
#include "app/drop_down_list.h"
#include "app/main_window.h"
#include "platform/ini/line_limit.h"
#include "platform/ini/section_header.h"
#include "profile/file_utils.h"
#include "profile/key_list.h"
#include "profile/profile_target.h"
#include "profile/section_scanner.h"
#include "ui/message_dialog.h"
#include "ui/status_bar.h"
#include "ui/text_cut.h"

using namespace app::ids;

namespace {

// "[name]" to "name".
void StripBrackets(profile::EntryText& section) {
    section = std::string(platform::ini::StripSectionBrackets(section.view()));
}

// A key name or value that passes the line limit is shown cut, and said so until another
// entry is shown.
constexpr std::string_view kCutCaution = "Caution: entry longer than 65536 characters...";
static_assert(platform::ini::kMaxLineLength == 65536, "the caution names the limit");

void ShowCutCaution(ui::StatusBar& status, bool cut) {
    if (cut) {
        status.SetStatusTexts(kCutCaution, "Shown cut, not editable.");
    } else if (status.LeftText() == kCutCaution) {
        status.ShowStatus(ui::STATUS_READY);
    }
}

}  // namespace

void app::MainWindow::ListSections() {
    ClearFrom(4);
    const std::string path = State().FullPath.str();
    // A directory pattern names no file: both lists stay empty and nothing else changes.
    if (profile::FileExists(path)) {
        PutUpWaitCursor();
        Status().ShowStatus(ui::STATUS_PROCESSING, "profile sections");
        List(IDC_KEYS).Empty();

        app::DropDownList& sections = List(IDC_SECTIONS);
        sections.AddAll(profile::IsWinIni(path) ? profile::AllSectionHeaders()
                                                : profile::AllSectionHeaders(path));
        const bool found = sections.Count() > 0;
        sections.SelectIndex(found ? 0 : -1);
        for (const int id : {IDC_SECTIONS, IDB_SECTION_DELETE, IDB_SECTION_NEW, IDB_KEY_NEW}) {
            EnableControl(id, found);
        }
        RestoreCursor();
        if (!found) {
            // The user reads the report with the normal cursor and the ready message up.
            Status().ShowStatus(ui::STATUS_READY);
            ui::ShowError(this, ui::ERR_FORMAT);
        }
    }
    Status().ShowStatus(ui::STATUS_READY);
}

void app::MainWindow::ListKeys() {
    app::EditorState& state = State();
    app::DropDownList& keys = List(IDC_KEYS);
    keys.Empty();
    const std::string path = state.FullPath.str();
    if (profile::FileExists(path)) {
        PutUpWaitCursor();
        Status().ShowStatus(ui::STATUS_PROCESSING, "section keynames");
        // With nothing selected Section keeps its text, but no keys are listed.
        if (List(IDC_SECTIONS).ReadSelection(state.Section) >= 0 && !state.Section.empty()) {
            StripBrackets(state.Section);
            keys.AppendAll(profile::IsWinIni(path) ? profile::AllKeyNames(state.Section)
                                                   : profile::AllKeyNames(path, state.Section));
        }
        RestoreCursor();
    }
    Status().ShowStatus(ui::STATUS_READY);

    const bool found = keys.Count() > 0;
    keys.SelectIndex(found ? 0 : -1);
    EnableControl(IDC_KEYS, found);
    if (!found) {
        state.Key.Clear();
    }
    EnableControl(IDB_KEY_DELETE, found);
}

void app::MainWindow::LoadValue() {
    app::EditorState& state = State();
    app::DropDownList& keys = List(IDC_KEYS);
    // With nothing selected Key keeps its text; ListKeys has emptied it for an empty list.
    const int chosen = keys.ReadSelection(state.Key);
    // A name the field would hold cut addresses another key, or none: it is not held at all, so
    // that no command reads, writes or deletes under the cut name.
    const bool nameCut = chosen >= 0 && keys.Entry(chosen).size() > state.Key.kCapacity;
    if (nameCut) {
        state.Key.Clear();
    }
    EnableControl(IDB_KEY_DELETE, keys.Count() > 0 && !nameCut);
    const std::string path = state.FullPath.str();
    const bool entry = profile::FileExists(path) && !state.Section.empty() && !state.Key.empty();
    std::string value;
    if (entry && !nameCut) {
        value = profile::ReadValue(path, state.Section, state.Key);
    }
    state.EntryCut = nameCut || value.size() > state.NewValue.kCapacity;
    if (state.EntryCut) {
        value = ui::CutText(value, state.NewValue.kCapacity);
    }
    state.NewValue = value;
    state.OriginalValue = value;
    SetControlText(IDC_ORIGINAL, state.OriginalValue);
    // A key that is listed is a key: its value can be edited whatever its length, empty
    // included. Only a text held cut stays out of reach, so that nothing writes it back.
    EnableControl(IDC_NEWVALUE, entry && !state.EntryCut);
    ShowEntryCautions();
    ShowCutCaution(Status(), state.EntryCut);
}

void app::MainWindow::SectionSelected() {
    ListKeys();
    LoadValue();
    UpdateValueButtons();
    UpdateHelpButtons();
}

void app::MainWindow::KeySelected() {
    LoadValue();
    UpdateValueButtons();
}
