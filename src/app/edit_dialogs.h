#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/view.h"

class QWidget;

// The dialogs of the Edit menu and of the restore from a backup, in the look of the program's
// other dialogs (ui::DialogBase), each run through ui::ExecModal.
namespace app {

// Control ids of the find dialog (DIALOG_FIND).
inline constexpr int kFindText = 1002;
inline constexpr int kFindEveryFile = 1003;

// "Ready to undo the save of Dev in [Ports].  Awaiting user confirmation..." in the editing
// confirmation (DIALOG_CONFIRM_ENTRY): 1 OK, 2 CANCEL CHANGE or Escape.
std::string ConfirmUndoText(bool undo, std::string_view what);
int ConfirmUndo(QWidget* parent, bool undo, std::string_view what);
// The refusal of an undo whose lines changed since.
void ShowUndoRefused(QWidget* parent);

// The find question, filled with `last`.
std::optional<editor::FindRequest> AskFind(QWidget* parent, const editor::FindRequest& last);
// The hits of a directory search (DIALOG_FOUND): the index of the one chosen.
std::optional<std::size_t> ChooseFound(QWidget* parent,
                                       const std::vector<editor::FoundEntry>& hits);
// What a restore would change (DIALOG_RESTORE): YES 1, NO 2.
int ConfirmRestore(QWidget* parent, const editor::RestorePreview& preview);

}  // namespace app
