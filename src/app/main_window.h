#pragma once

// CONTRACT HEADER, written by the coordinator. The window helper owns this file and fills in
// the private part; the public declarations below are what the browse, edit and help
// operations (defined in src/browse, src/edit, src/app/help_commands.cpp) rely on. Those
// helpers may ADD declarations of their own operations in their marked blocks.

#include <QMainWindow>
#include <string_view>

#include "app/editor_state.h"

class BitButton;
class DropDownList;
class StatusBar;
class QLabel;
class QLineEdit;
class QMenu;

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    MainWindow();
    ~MainWindow() override;

    // --- What every operation works on ---------------------------------------------------
    EditorState& State();
    DropDownList& List(int id);   // IDC_DRIVES ... IDC_KEYS
    BitButton& Button(int id);    // IDB_EXIT ... IDB_SAVE
    QLabel& StaticText(int id);   // IDC_PATH, IDC_ORIGINAL
    QLineEdit& NewValueEdit();    // IDC_NEWVALUE
    StatusBar& Status();
    QMenu& FileMenu();            // rebuilt with the recent paths
    void EnableControl(int id, bool enabled);
    void SetControlText(int id, std::string_view bytes);  // empty text clears
    void PutUpWaitCursor();  // saves the current cursor in SavedCursor
    void RestoreCursor();    // puts SavedCursor back

    // Runs the handler for a command or control notification, as the response table does.
    void Dispatch(int id, int notifyCode = 0);

    // --- Editor state and control enabling (window) ---------------------------------------
    void ClearFrom(int level);
    void DisableEditing();
    void UpdateValueButtons();
    void ApplyFont(int fontStyle);  // the display font FontStyle chooses; none for others

    // --- Set-up and close (window) --------------------------------------------------------
    void SetupWindow();

    // --- Browsing (src/browse) ------------------------------------------------------------
    bool DriveReady(std::string_view path);
    void ShowStartDirectory();
    void OpenPath();
    void DriveSelected();
    void DirectorySelected();
    void FileSelected();
    void RefillDrives();
    void RefillDirectories(bool selectFirst);
    void RefillFiles(bool selectFirst);
    void UpdatePathDisplay(int mode);  // PATH_PATTERN or PATH_FILE
    void ResetDrive();
    void RefreshDirectories();
    void RefreshFiles();
    void ListSections();
    void ListKeys();
    void LoadValue();
    void SectionSelected();
    void KeySelected();
    void RebuildRecentMenu();
    void PromoteRecentPath();
    void OpenRecentPath(int slot);  // 1 to 4
    // browse helper: add further declarations here

    // --- Editing (src/edit) ---------------------------------------------------------------
    void SaveValue();
    void RestoreValue();
    void PasteValue();
    void DeleteSection();
    void AddSection();
    void DeleteKey();
    void AddKey();
    void MakeBackup();
    void Configure();  // the configuration command
    // edit helper: add further declarations here

    // --- Help (src/app/help_commands.cpp) -------------------------------------------------
    void UpdateHelpButtons();
    void HelpContents();
    void FileHelp();
    void SectionHelp();
    // help helper: add further declarations here

private:
    EditorState state_;
};
