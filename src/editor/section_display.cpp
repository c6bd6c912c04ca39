// The section list, the key list and the value of the chosen key.
//
// Each list is filled from one pass over the file: one scan gathers every header in file
// order and one read of the key-name list gives every name, so that a file of a hundred
// thousand sections opens in a moment instead of being read once per entry. The entries are
// exactly those the scanner's GetSection(1..n) and the profile functions' key-name list give.
#include <string>
#include <utility>
#include <vector>

#include "editor/control_ids.h"
#include "editor/editor.h"
#include "editor/file_contents.h"
#include "platform/ini/line_limit.h"
#include "platform/ini/section_header.h"
#include "profile/file_utils.h"
#include "profile/profile_target.h"
#include "profile/utf8_text.h"

namespace editor {

namespace {

// "[name]" to "name".
void StripBrackets(profile::EntryText& section) {
    section = std::string(platform::ini::StripSectionBrackets(section.view()));
}

// A key name or value that passes the line limit is shown cut, and said so until another
// entry is shown.
constexpr std::string_view kCutCaution = "Caution: entry longer than 65536 characters...";
static_assert(platform::ini::kMaxLineLength == 65536, "the caution names the limit");

void ShowCutCaution(View& view, bool cut) {
    if (cut) {
        view.SetStatusTexts(kCutCaution, "Shown cut, not editable.");
    } else if (view.StatusLeftText() == kCutCaution) {
        view.ShowStatus(STATUS_READY);
    }
}

}  // namespace

void Editor::ListSections() {
    ClearFrom(4);
    state_.Contents = {};
    const std::string path = state_.FullPath.str();
    // A directory pattern names no file: both lists stay empty and nothing else changes.
    if (profile::FileExists(path)) {
        view_.PutUpWaitCursor();
        view_.ShowStatus(STATUS_PROCESSING, "profile sections");
        view_.List(ids::IDC_KEYS).Empty();
        keyCounts_.MarkStale();

        ListView& sections = view_.List(ids::IDC_SECTIONS);
        profile::NameList headers = ReadSectionList(path);
        sectionCounts_.Filled(headers);
        sections.AddShared(std::move(headers));
        state_.Contents = ReadFileContents(path);
        const bool found = sections.Count() > 0;
        sections.SelectIndex(found ? 0 : -1);
        for (const int id :
             {ids::IDC_SECTIONS, ids::IDB_SECTION_DELETE, ids::IDB_SECTION_NEW, ids::IDB_KEY_NEW}) {
            view_.EnableControl(id, found);
        }
        view_.RestoreCursor();
        if (!found) {
            // The user reads the report with the normal cursor and the ready message up.
            view_.ShowStatus(STATUS_READY);
            view_.ShowMessage(ERR_FORMAT);
        }
    }
    view_.ShowStatus(STATUS_READY);
}

void Editor::ListKeys() {
    ListView& keys = view_.List(ids::IDC_KEYS);
    keys.Empty();
    keyCounts_.MarkStale();
    const std::string path = state_.FullPath.str();
    if (profile::FileExists(path)) {
        view_.PutUpWaitCursor();
        view_.ShowStatus(STATUS_PROCESSING, "section keynames");
        // With nothing selected Section keeps its text, but no keys are listed.
        if (view_.List(ids::IDC_SECTIONS).ReadSelection(state_.Section) >= 0 &&
            !state_.Section.empty()) {
            StripBrackets(state_.Section);
            keys.AppendAll(ReadKeyNames(path, state_.Section));
            keyCounts_.MarkStale();
        }
        view_.RestoreCursor();
    }
    view_.ShowStatus(STATUS_READY);

    const bool found = keys.Count() > 0;
    keys.SelectIndex(found ? 0 : -1);
    view_.EnableControl(ids::IDC_KEYS, found);
    if (!found) {
        state_.Key.Clear();
    }
    view_.EnableControl(ids::IDB_KEY_DELETE, found);
}

void Editor::LoadValue() {
    ListView& keys = view_.List(ids::IDC_KEYS);
    // With nothing selected Key keeps its text; ListKeys has emptied it for an empty list.
    const int chosen = keys.ReadSelection(state_.Key);
    // A name the field would hold cut addresses another key, or none: it is not held at all, so
    // that no command reads, writes or deletes under the cut name.
    const bool nameCut = chosen >= 0 && keys.Entry(chosen).size() > state_.Key.kCapacity;
    if (nameCut) {
        state_.Key.Clear();
    }
    view_.EnableControl(ids::IDB_KEY_DELETE, keys.Count() > 0 && !nameCut);
    const std::string path = state_.FullPath.str();
    const bool entry = profile::FileExists(path) && !state_.Section.empty() && !state_.Key.empty();
    std::string value;
    if (entry && !nameCut) {
        value = profile::ReadValue(path, state_.Section, state_.Key);
    }
    state_.EntryCut = nameCut || value.size() > state_.NewValue.kCapacity;
    if (state_.EntryCut) {
        value = profile::CutText(value, state_.NewValue.kCapacity);
    }
    state_.NewValue = value;
    state_.OriginalValue = value;
    view_.SetControlText(ids::IDC_ORIGINAL, state_.OriginalValue);
    // A key that is listed is a key: its value can be edited whatever its length, empty
    // included. Only a text held cut stays out of reach, so that nothing writes it back.
    view_.EnableControl(ids::IDC_NEWVALUE, entry && !state_.EntryCut);
    ShowEntryCautions();
    ShowCutCaution(view_, state_.EntryCut);
}

void Editor::SectionSelected() {
    if (!MayDropValue()) {
        view_.List(ids::IDC_SECTIONS).ShowFormerChoice();
        return;
    }
    ListKeys();
    ShowChosenValue();
    view_.UpdateHelpButtons();
}

void Editor::KeySelected() {
    if (!MayDropValue()) {
        view_.List(ids::IDC_KEYS).ShowFormerChoice();
        return;
    }
    ShowChosenValue();
}

}  // namespace editor
