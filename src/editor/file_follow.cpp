// Following the open file when another program changes it on disk.
#include <optional>
#include <string>
#include <utility>

#include "editor/control_ids.h"
#include "editor/dos_paths.h"
#include "editor/editor.h"
#include "editor/file_contents.h"
#include "editor/path_mode.h"
#include "platform/dos/ascii_case.h"
#include "profile/file_utils.h"

namespace editor {

namespace {

constexpr std::string_view kChangedCaution = "Caution: file changed by another program...";
constexpr std::string_view kGoneCaution = "Caution: file deleted or renamed by another program...";

// The selected entry as its text and its place among the entries equal to it, so that the
// second of two equal sections is found again as the second.
struct Choice {
    std::string text;
    int occurrence = 0;
};

std::optional<Choice> ChoiceOf(const ListView& list) {
    const int index = list.Selection();
    if (index < 0) {
        return std::nullopt;
    }
    Choice choice{std::string(list.Entry(index)), 0};
    for (int i = 0; i < index; ++i) {
        choice.occurrence += platform::dos::AsciiEqualIgnoreCase(list.Entry(i), choice.text);
    }
    return choice;
}

// Selects the entry of `choice` again; false, and the selection as it was, when it is gone.
bool SelectAgain(ListView& list, const std::optional<Choice>& choice) {
    if (!choice) {
        return false;
    }
    int seen = 0;
    for (int i = 0; i < list.Count(); ++i) {
        if (platform::dos::AsciiEqualIgnoreCase(list.Entry(i), choice->text) &&
            seen++ == choice->occurrence) {
            list.SelectIndex(i);
            return true;
        }
    }
    return false;
}

}  // namespace

bool Editor::FollowsFile() const {
    return !state_.FullPath.empty() && state_.FullPath.view().find('*') == std::string_view::npos;
}

void Editor::FollowFileChange() {
    if (!FollowsFile()) {
        return;
    }
    if (!profile::FileExists(state_.FullPath)) {
        // As for a file that cannot be read: the lists from the file down are emptied and
        // nothing can be edited; the file list shows the directory as it is now.
        std::string what = state_.FileName.str() + " is no longer there.";
        if (view_.ValueEdited()) {
            what += " The typed value was dropped.";
        }
        state_.FullPath = DirectoryPattern(state_.FullPath);
        state_.Contents = {};
        state_.Section.Clear();
        state_.Key.Clear();
        state_.NewValue.Clear();
        state_.OriginalValue.Clear();
        state_.EntryCut = false;
        DisableEditing();
        RefillFiles(true);
        ClearFrom(4);
        UpdatePathDisplay(PATH_PATTERN);
        view_.UpdateHelpButtons();
        view_.SetStatusTexts(kGoneCaution, what);
        return;
    }

    const bool keepTyped = view_.ValueEdited();
    const profile::EntryText typed = state_.NewValue;
    ListView& sections = view_.List(ids::IDC_SECTIONS);
    ListView& keys = view_.List(ids::IDC_KEYS);
    const std::optional<Choice> section = ChoiceOf(sections);
    const std::optional<Choice> key = ChoiceOf(keys);

    // ListSections and ListKeys as the open does, without ERR_FORMAT: a refresh never asks.
    view_.PutUpWaitCursor();
    sections.Empty();
    keys.Empty();
    profile::NameList headers = ReadSectionList(state_.FullPath);
    sectionCounts_.Filled(headers);
    sections.AddShared(std::move(headers));
    state_.Contents = ReadFileContents(state_.FullPath);
    const bool found = sections.Count() > 0;
    for (const int id :
         {ids::IDC_SECTIONS, ids::IDB_SECTION_DELETE, ids::IDB_SECTION_NEW, ids::IDB_KEY_NEW}) {
        view_.EnableControl(id, found);
    }
    const bool sectionKept = SelectAgain(sections, section);
    if (!sectionKept) {
        sections.SelectIndex(found ? 0 : -1);
    }
    ListKeys();
    const bool keyKept = sectionKept && SelectAgain(keys, key);
    view_.RestoreCursor();

    if (keyKept && keepTyped) {
        LoadValue();
        state_.NewValue = typed;  // the bytes last shown, as the edit's way back needs them
        const bool entry = !state_.Section.empty() && !state_.Key.empty() && !state_.EntryCut;
        for (int id : {ids::IDB_PASTE, ids::IDB_RESTORE, ids::IDB_SAVE}) {
            view_.EnableControl(id, entry);
        }
    } else {
        ShowChosenValue();
    }
    view_.UpdateHelpButtons();

    std::string what = "Lists and value read again.";
    if (section && !sectionKept) {
        what = "Section " + section->text + " is gone; the first one is chosen.";
    } else if (key && !keyKept) {
        what = "Key " + key->text + " is gone; the first one is chosen.";
    }
    if (keepTyped && !keyKept) {
        what += " The typed value was dropped.";
    }
    view_.SetStatusTexts(kChangedCaution, what);
}

}  // namespace editor
