#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "editor/editor_state.h"
#include "editor/name_counts.h"
#include "editor/view.h"
#include "editor/write_history.h"
#include "platform/ini/ini_find.h"

namespace profile {
struct WriteResult;
}  // namespace profile

namespace editor {

// The owner of the editing state and its browsing and editing operations. Each operation
// works on the state, the DOS layer's current drive and directory and the profile functions,
// and shows its results, questions and messages through the view, in the order the user sees
// them. The view must outlive the editor.
class Editor {
  public:
    explicit Editor(View& view) : view_(view) {}

    EditorState& State() { return state_; }
    const EditorState& State() const { return state_; }

    // --- The editing controls (editor_controls.cpp) ---------------------------------------
    // Empties the lists from `level` on (1 drives ... 5 keys) and, up to 6, the new value.
    void ClearFrom(int level);
    // Blanks both values and disables the section and key lists, the buttons from the file
    // help button to the save button, and the new-value edit.
    void DisableEditing();
    // Shows NewValue in the edit and enables paste, restore and save for a chosen entry of an
    // existing file that is not held cut.
    void UpdateValueButtons();

    // --- Browsing (navigation.cpp, refills.cpp, section_display.cpp, ...) -----------------
    // Whether the drive of `path` can be made current, asking to retry while it cannot; the
    // current drive and directory are as before afterwards.
    bool DriveReady(std::string_view path);
    void ShowStartDirectory();
    // Opens FullPath (the recent paths), with its drive, directory and name chosen in the lists.
    void OpenPath();
    void DriveSelected();
    void DirectorySelected();
    void FileSelected();
    // The part of FileSelected after the choice is read: opens FileName in the current
    // directory of FullPath's drive.
    void OpenChosenFile();
    // Opens a file named from outside the window as if the user had chosen it (see
    // NamedFileDosPath); one that names no existing file gets ERR_PATH and nothing changes.
    void OpenNamedFile(std::string_view file);
    void RefillDrives();
    void RefillDirectories(bool selectFirst);
    void RefillFiles(bool selectFirst);
    void UpdatePathDisplay(int mode);  // PATH_PATTERN or PATH_FILE
    void ResetDrive();
    void RefreshDirectories();
    void RefreshFiles();
    // Fills the section list from the file (Contents as the profile functions read it).
    void ListSections();
    void ListKeys();
    void LoadValue();
    void SectionSelected();
    void KeySelected();
    // The file's cautions once it is loaded: a system file's, then a UTF-8 mark's.
    void ShowFileCautions();
    // A caution when the chosen section or key appears again; a former one goes.
    void ShowEntryCautions();
    void PromoteRecentPath();
    void OpenRecentPath(int slot);  // 1 to 4; a slot naming no file gets ERR_PATH

    // --- A typed value and the file on disk (unsaved_value.cpp, file_follow.cpp) ----------
    // Whether the edit holds a typed value, other than the one read, of an entry a save can
    // write.
    bool ValueChanged() const;
    // Before a move that would drop a changed value: true when the move may go on (nothing to
    // drop, the question switched off, the value dropped, or saved as the Save button saves
    // it); false when the user cancelled or the save did not write.
    bool MayDropValue();
    // The bytes the edit holds, as a save would write them.
    std::string TypedValue() const;
    // Chooses `section` and `key` of the open file in the lists and shows the key's value;
    // false, with the first entries chosen, when either is not there.
    bool ChooseEntry(std::string_view section, std::string_view key);
    // Whether FullPath names a file (not a directory pattern) whose changes are followed.
    bool FollowsFile() const;
    // Another program changed the open file: the lists and the value as read again, with the
    // choices and a typed value kept where they still exist. Never writes and never asks.
    void FollowFileChange();

    // --- Editing (value_commands.cpp, key_commands.cpp, section_commands.cpp, backup.cpp) -
    // True when the value was written (or saved unchanged).
    bool SaveValue();
    void RestoreValue();
    void PasteValue();
    void DeleteSection();
    void AddSection();
    void DeleteKey();
    void AddKey();
    // Copies the file to its backup; when no copy could be made, Proceed is the user's answer
    // to ASK_BACKUP_FAILED.
    void MakeBackup();

    // --- Undo, find and restore (undo_commands.cpp, find_commands.cpp, restore_backup.cpp) -
    // Whether the open file has a write of this window to undo, resp. an undone one to redo.
    bool CanUndo() const;
    bool CanRedo() const;
    // Takes back the open file's newest write (resp. makes the newest undone one again) with
    // the checks, confirmation and backup of a save, then shows its entry.
    void Undo();
    void Redo();
    // Whether a file is open to search.
    bool CanFind() const;
    // Asks what to find, then chooses the first hit from the chosen entry on (or lists the
    // directory's hits).
    void Find();
    bool CanFindNext() const;
    void FindNext();
    // Whether the open file has a backup under the configured extension.
    bool CanRestoreFromBackup() const;
    // Shows what the backup would change, then on Yes writes it over the file.
    void RestoreFromBackup();
    const WriteHistory& History() const { return history_; }

  private:
    // Both value displays blanked: the original value and the new-value edit.
    void BlankValues();
    // LoadValue, then UpdateValueButtons: the value of the key now chosen, with its buttons.
    void ShowChosenValue();
    // The end of every write: a failed one reported.
    void ReportWrite(const profile::WriteResult& written);
    // After a change of drive or directory.
    void ShowNewDirectory();
    // The steps every writing command shares (edit_steps.cpp).
    bool PassesAttributeChecks();
    bool Confirmed(Question question, std::string_view what);
    bool BackedUpOrAllowed(WriteKind kind);
    // A write's text before it, taken once the write may go on, and the history entry it
    // makes once it succeeded (ReportWrite).
    void NoteTextBefore(WriteKind kind);
    void RecordWrite();
    bool UndoOrRedo(Direction direction);
    // Chooses a hit of the open file: its section, then its key, as the user would.
    void ChooseHit(const platform::ini::IniDocument& doc, const platform::ini::FindHit& hit);
    // Selects the section and key (either may be empty) in the lists and shows the value, as a
    // move does once it may drop a typed value; `reread` fills the section list from the file
    // first, for one the file changed under.
    void ShowEntry(std::string_view section, std::string_view key, bool reread);
    // MayDropValue before an undo, redo or restore: false when it may not go on, or when the
    // typed value was saved instead (a write of its own, the newest to undo).
    bool MayReplaceShownValue();
    void FindInDirectory(const std::string& pattern);
    // The first hit of the last request at `from` or after it, going on from the top once.
    void SearchFrom(const platform::ini::IniDocument& doc, platform::ini::FindPosition from);
    bool MayDelete(int confirmSwitch, Question question, std::string_view what);
    bool CopyToBackup();

    View& view_;
    EditorState state_;
    WriteHistory history_;
    struct PendingWrite {
        WriteKind kind;
        std::string fullPath;
        std::shared_ptr<const platform::ini::IniDocument> before;  // held, not copied
        std::string section, key;
    };
    std::optional<PendingWrite> pending_;
    std::size_t writesRecorded_ = 0;
    FindRequest lastFind_;
    // Of the section and key lists, for the cautions about a name listed twice; marked stale
    // wherever the editor fills or empties those lists.
    NameCounts sectionCounts_{true};
    NameCounts keyCounts_{false};
};

}  // namespace editor
