#pragma once

// The program's one top-level window. Its operations are spread by subsystem: layout, painting
// and control enabling in src/app, browsing in src/browse, editing in src/edit, the help
// commands in src/app/help_commands.cpp; all of them work on the state and controls below.

#include <QCursor>
#include <QFont>
#include <QMainWindow>
#include <array>
#include <optional>
#include <string_view>

#include "app/editor_state.h"
#include "ui/gdi_draw.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPainter;
class QSessionManager;

namespace ui {
class BitButton;
class StatusBar;
}  // namespace ui

namespace app {

class ClientArea;
class DropDownList;

class MainWindow : public QMainWindow {
    Q_OBJECT

  public:
    MainWindow();
    ~MainWindow() override;

    // --- What every operation works on ---------------------------------------------------
    EditorState& State();
    DropDownList& List(int id);     // IDC_DRIVES ... IDC_KEYS
    ui::BitButton& Button(int id);  // IDB_EXIT ... IDB_SAVE
    QLabel& StaticText(int id);     // IDC_PATH, IDC_ORIGINAL
    QLineEdit& NewValueEdit();      // IDC_NEWVALUE
    ui::StatusBar& Status();
    QMenu& FileMenu();  // rebuilt with the recent paths
    void EnableControl(int id, bool enabled);
    void SetControlText(int id, std::string_view bytes);  // empty text clears
    void PutUpWaitCursor();                               // saves the current cursor in SavedCursor
    void RestoreCursor();                                 // puts SavedCursor back

    // Runs the handler for a command or control notification, as the response table does.
    void Dispatch(int id, int notifyCode = 0);

    // --- Editor state and control enabling (window) ---------------------------------------
    void ClearFrom(int level);
    void DisableEditing();
    void UpdateValueButtons();
    void ApplyFont(int fontStyle);  // the display font FontStyle chooses; none for others
    // The display font a FontStyle value chooses (0/1 normal, 2 bold, 3 bold italic,
    // 4 italic), or null for any other value and after the fonts were released.
    const QFont* DisplayFont(int fontStyle) const;

    // Menu items carry their command id in QAction::data(); choosing one runs Dispatch(id).
    // Use this to add an item so that it dispatches like the others.
    static QAction* AddMenuCommand(QMenu& menu, const QString& text, int id);

    // --- Set-up and close (window) --------------------------------------------------------
    void SetupWindow();
    // The close query: true when the window may close (settings saved), false when the user
    // declined. closeEvent, CM_EXIT and the session manager's question all run it.
    bool CloseQuery();
    // The end of the session without leave to ask (SIGTERM): the close query without its
    // confirmation, the settings saved, and the window destroyed. Run only while no dialog
    // is up.
    void EndWithoutAsking();

    // Screen size taken at construction (in the window's units) and the screen test made with
    // it: at least 640 x 480 of the screen's own pixels, and room for the whole window.
    int ScreenWidth() const { return screenWidth_; }
    int ScreenHeight() const { return screenHeight_; }
    bool ScreenAccepted() const;
    ui::GdiRect ClientRect() const { return clientRect_; }

    // Restores the window when minimised and brings it to the front (a second copy asked).
    void RestoreAndRaise();

    // --- Browsing (src/browse) ------------------------------------------------------------
    bool DriveReady(std::string_view path);
    void ShowStartDirectory();
    void OpenPath();
    void DriveSelected();
    void DirectorySelected();
    void FileSelected();
    // The part of FileSelected after the choice is read: opens FileName in the current
    // directory of FullPath's drive.
    void OpenChosenFile();
    // Opens a file named from outside the window (the command line, another start of the
    // program) as if the user had chosen it: its drive, directory and name chosen in the three
    // lists, then as FileSelected. A DOS path or an absolute host path, as bytes
    // (browse::NamedFileDosPath); one that names no existing file on a drive gets the path
    // message, and the window stays as it was.
    void OpenNamedFile(std::string_view file);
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
    // The file's cautions once it is loaded: a system file's, then a UTF-8 mark's.
    void ShowFileCautions();
    // A caution when the chosen section or key appears again; a former one goes.
    void ShowEntryCautions();
    void RebuildRecentMenu();
    void PromoteRecentPath();
    void OpenRecentPath(int slot);  // 1 to 4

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

    // --- Help (src/app/help_commands.cpp) -------------------------------------------------
    void UpdateHelpButtons();
    void HelpContents();
    void FileHelp();
    void SectionHelp();

  signals:
    // The destroy handler has run: the message loop may end.
    void quitRequested();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    // Unless a control has the focus: the first list, in Tab order, that has an entry, else
    // the first enabled button, so that the focus is never on the window alone.
    void FocusFirstControl();

  private:
    void CreateMenu();
    void CreateControls();
    void ConnectControls();
    void CreateFonts();
    void ComputeLayout();
    void PlaceWindow();
    void Paint(QPainter& dc);
    void PaintPanels(QPainter& dc);
    bool RunCloseQuery(bool mayAsk);
    void CommitData(QSessionManager& manager);
    void DestroyHandler();
    QWidget* Control(int id) const;

    static constexpr int MAIN_HEIGHT = 282;
    static constexpr int MAIN_WIDTH = 530;

    int screenWidth_ = 0;
    int screenHeight_ = 0;
    double screenPixelRatio_ = 1.0;
    ui::GdiRect clientRect_;
    ui::GdiRect toolbarRect_;
    ui::GdiRect bodyRect_;
    ui::GdiRect pathPanelRect_;
    ui::GdiRect originalPanelRect_;
    std::array<std::optional<QFont>, 4> fonts_;  // normal, bold, bold italic, italic
    std::optional<QCursor> savedCursor_;         // none: no override cursor was showing
    bool waitCursorUp_ = false;

    ClientArea* client_ = nullptr;
    QMenu* fileMenu_ = nullptr;
    std::array<ui::BitButton*, 15> buttons_{};  // IDB_EXIT ... IDB_SAVE
    QLabel* pathText_ = nullptr;
    QLabel* originalText_ = nullptr;
    std::array<DropDownList*, 5> lists_{};  // IDC_DRIVES ... IDC_KEYS
    QLineEdit* newValue_ = nullptr;
    ui::StatusBar* status_ = nullptr;
    bool destroyed_ = false;

    EditorState state_;
};

}  // namespace app
