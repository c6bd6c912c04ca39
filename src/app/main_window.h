#pragma once

// The program's one top-level window: the widgets, the painting, the command table and the
// editor's view. The editing state and the browsing and editing operations belong to its
// editor (src/editor), which it runs for the commands and shows through EditorView.

#include <array>
#include <optional>
#include <string_view>

#include <QCursor>
#include <QFont>
#include <QMainWindow>

#include "app/editor_state.h"
#include "app/editor_view.h"
#include "editor/editor.h"
#include "ui/gdi_draw.h"

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QPainter;
class QSessionManager;

namespace ui {
class BitButton;
class StatusBar;
}  // namespace ui

namespace app {

class ClientArea;
class DropDownList;
class FileFollower;

class MainWindow : public QMainWindow {
    Q_OBJECT

  public:
    // The window with its menu and controls, hidden, not yet set up (SetupWindow).
    MainWindow();
    // Puts back a cursor the wait cursor hid.
    ~MainWindow() override;

    // --- The editor and the controls it works on ------------------------------------------
    editor::Editor& Editor() { return editor_; }
    EditorState& State();  // the editor's state
    // The controls by their ids (app/command_ids.h); an id out of the range named throws
    // std::out_of_range. The window keeps them until it is destroyed.
    DropDownList& List(int id);     // IDC_DRIVES ... IDC_KEYS
    ui::BitButton& Button(int id);  // IDB_EXIT ... IDB_SAVE; not after the destroy handler
    QLabel& StaticText(int id);     // IDC_PATH, IDC_ORIGINAL (any other id: IDC_ORIGINAL)
    QLineEdit& NewValueEdit();      // IDC_NEWVALUE
    ui::StatusBar& Status();        // the status line
    QMenu& FileMenu();              // rebuilt with the recent paths
    // Enables or disables the control `id`; an id of no control does nothing.
    void EnableControl(int id, bool enabled);
    // IDC_PATH, IDC_ORIGINAL or IDC_NEWVALUE shows `bytes` by the display rules; empty text
    // clears. The new-value edit counts as not modified afterwards.
    void SetControlText(int id, std::string_view bytes);
    // The wait cursor over the whole program until RestoreCursor, which puts back the cursor
    // that was showing before; a second PutUpWaitCursor keeps the first one's saved cursor.
    void PutUpWaitCursor();
    void RestoreCursor();

    // Runs the handler for a command or control notification, as the response table does.
    void Dispatch(int id, int notifyCode = 0);

    // The editor's operations of the same names, for the start-up and the commands from
    // outside the window.
    void ClearFrom(int level) { editor_.ClearFrom(level); }
    void DisableEditing() { editor_.DisableEditing(); }
    void UpdateValueButtons() { editor_.UpdateValueButtons(); }
    void ListSections() { editor_.ListSections(); }
    void RefreshFiles() { editor_.RefreshFiles(); }
    void OpenNamedFile(std::string_view file) {
        editor_.OpenNamedFile(file);
        FollowOpenFile();
    }
    // The open file is followed on disk as it is now (after the program's own reads and
    // writes); a directory pattern follows nothing.
    void FollowOpenFile();
    FileFollower& Follower() { return *follower_; }

    // The display font FontStyle chooses; none for other values.
    void ApplyFont(int fontStyle);
    // The display font a FontStyle value chooses (0/1 normal, 2 bold, 3 bold italic,
    // 4 italic), or null for any other value and after the fonts were released.
    const QFont* DisplayFont(int fontStyle) const;

    // Menu items carry their command id in QAction::data(); choosing one runs Dispatch(id).
    // Use this to add an item so that it dispatches like the others.
    static QAction* AddMenuCommand(QMenu& menu, const QString& text, int id);
    // The File menu: the recent paths of the settings (shown in lower case, and made upper
    // case in the settings), a separator when there is one, and "E&xit".
    void RebuildRecentMenu();
    // The Edit menu's items and the File menu's restore, enabled as their commands can act.
    void UpdateEditMenu();

    // --- Set-up and close -----------------------------------------------------------------
    // Before the first show: layout, fonts, support paths and settings, placement, the
    // status line, the File menu and the start directory in the lists.
    void SetupWindow();
    // The close query: true when the window may close (settings saved), false when the user
    // declined. closeEvent, CM_EXIT and the session manager's question all run it.
    bool CloseQuery();
    // The end of the session without leave to ask (SIGTERM): the close query without its
    // confirmation, the settings saved, and the window destroyed. Run only while no dialog
    // is up.
    void EndWithoutAsking();
    // A typed, unsaved value at an end without leave to ask is kept in the settings file
    // (settings/unsaved_value.h); the next start offers it back, into the edit as typed.
    void KeepUnsavedValue();
    void OfferUnsavedValue();

    // Screen size taken at construction (in the window's units) and the screen test made with
    // it: at least 640 x 480 of the screen's own pixels, and room for the whole window.
    int ScreenWidth() const { return screenWidth_; }
    int ScreenHeight() const { return screenHeight_; }
    bool ScreenAccepted() const;
    ui::GdiRect ClientRect() const { return clientRect_; }

    // Restores the window when minimised and brings it to the front (a second copy asked).
    void RestoreAndRaise();

    // --- Commands of the window itself ----------------------------------------------------
    // The configuration dialog; on OK its settings are applied and saved.
    void Configure();
    // The two help buttons, enabled for a file, resp. a section of it, that the help file
    // knows; both disabled without the help file.
    void UpdateHelpButtons();
    void HelpContents();  // the program's help at its contents
    void FileHelp();      // the help file's topic of the current file
    void SectionHelp();   // ... of the chosen section, or the file's general section topic

  signals:
    // The destroy handler has run: the message loop may end.
    void quitRequested();

  protected:
    // Closes only when the close query allows it, then runs the destroy handler.
    void closeEvent(QCloseEvent* event) override;
    // Keeps the window's position in the settings (not while minimised).
    void moveEvent(QMoveEvent* event) override;
    // Unless a control has the focus: the first list, in Tab order, that has an entry, else
    // the first enabled button, so that the focus is never on the window alone.
    void FocusFirstControl();
    // After a command: a control that had the focus before keeps it when it is still enabled
    // (a refill may have disabled it on the way); one that disabled itself hands it to the
    // next enabled control in Tab order, or, with none after it, to the closest enabled list
    // before it (never round to Exit); with the focus on the window alone, FocusFirstControl.
    void KeepFocusOnAControl(QWidget* from);

  private:
    // The construction, set-up and painting steps (main_window.cpp, window_setup.cpp,
    // main_window_paint.cpp), each run once in that order except Paint.
    void CreateMenu();
    void CreateEditMenu(QMenuBar& bar);
    void CreateControls();
    void CreateCaptions();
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
    void RunCommand(int id);  // the response table itself, for Dispatch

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
    QAction* undoAction_ = nullptr;
    QAction* redoAction_ = nullptr;
    QAction* findAction_ = nullptr;
    QAction* findNextAction_ = nullptr;
    QAction* restoreAction_ = nullptr;
    std::array<ui::BitButton*, 15> buttons_{};  // IDB_EXIT ... IDB_SAVE
    QLabel* pathText_ = nullptr;
    QLabel* originalText_ = nullptr;
    std::array<DropDownList*, 5> lists_{};  // IDC_DRIVES ... IDC_KEYS
    QLineEdit* newValue_ = nullptr;
    ui::StatusBar* status_ = nullptr;
    FileFollower* follower_ = nullptr;
    bool destroyed_ = false;

    EditorView view_{*this};
    editor::Editor editor_{view_};
};

}  // namespace app
