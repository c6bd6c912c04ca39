/*
 * Builds the fixed-size main window from a table of controls and turns user input into command
 * ids. Buttons, list choices, menu actions and F1 all end in Dispatch with an id, and the same ids
 * lead back to the widgets through Control, List and Button. A change of the open file comes from
 * the follower, waits until no dialog is up, goes to the editor and then settles the follower
 * again. The constructor's order matters: the client area is the parent of the controls, and the
 * connections need the controls, the menu bar and the follower to exist.
 */
#include "app/main_window.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPointer>
#include <QSessionManager>
#include <QShortcut>
#include <QStyle>

#include "app/client_area.h"
#include "app/command_ids.h"
#include "app/drop_down_list.h"
#include "app/file_follower.h"
#include "app/value_edit.h"
#include "app/when_no_dialog.h"
#include "platform/dos/dos_path.h"
#include "profile/support_paths.h"
#include "services/help_engine.h"
#include "services/screen.h"
#include "ui/bit_button.h"
#include "ui/dialog_base.h"
#include "ui/status_bar.h"
#include "ui/text_codec.h"

namespace app {

namespace {

// The client area. The window is 530 pixels wide outside and 282 high below its caption and
// menu bar, with a one-pixel border all round: 528 x 280 inside.
constexpr int kClientWidth = 528;
constexpr int kClientHeight = 280;

enum class Kind { Button, List, Static, Edit };

// One row of the table below. The id also gives the widget's place in its array, counted from the
// first id of its kind, so a new button or list needs an id inside that run. `picture` is read for
// buttons alone and is 0 in the other rows.
struct ControlSpec {
    int id;
    Kind kind;
    int x, y, width, height;
    int picture;  // BitButton: n of the bitmaps 1000 + n, 2000 + n, 3000 + n
    const char* name;
};

// Creation order, which is also the Tab order. Lists give the height of the dropped list.
constexpr ControlSpec kControls[] = {
    {app::ids::IDB_EXIT, Kind::Button, 10, 5, 27, 21, 1, "Exit"},
    {app::ids::IDB_CONFIGURE, Kind::Button, 40, 5, 27, 21, 2, "Configuration"},
    {app::ids::IDB_HELP, Kind::Button, 70, 5, 27, 21, 3, "Help contents"},
    {app::ids::IDC_DRIVES, Kind::List, 137, 5, 50, 70, 0, "Drive"},
    {app::ids::IDB_DRIVE_RESET, Kind::Button, 190, 5, 27, 21, 4, "Reset drive"},
    {app::ids::IDC_DIRS, Kind::List, 227, 5, 100, 110, 0, "Directory"},
    {app::ids::IDB_DIR_REFRESH, Kind::Button, 330, 5, 27, 21, 5, "Refresh directories"},
    {app::ids::IDC_FILES, Kind::List, 367, 5, 120, 110, 0, "File"},
    {app::ids::IDB_FILE_REFRESH, Kind::Button, 490, 5, 27, 21, 6, "Refresh files"},
    {app::ids::IDC_PATH, Kind::Static, 13, 56, 460, 15, 0, "Current Path/Filename"},
    {app::ids::IDB_FILE_HELP, Kind::Button, 490, 52, 27, 21, 7, "Help on this file"},
    {app::ids::IDC_SECTIONS, Kind::List, 10, 92, 417, 100, 0, "Section"},
    {app::ids::IDB_SECTION_HELP, Kind::Button, 430, 92, 27, 21, 7, "Help on this section"},
    {app::ids::IDB_SECTION_DELETE, Kind::Button, 460, 92, 27, 21, 8, "Delete section"},
    {app::ids::IDB_SECTION_NEW, Kind::Button, 490, 92, 27, 21, 9, "New section"},
    {app::ids::IDC_KEYS, Kind::List, 10, 132, 417, 100, 0, "Keyname"},
    {app::ids::IDB_KEY_DELETE, Kind::Button, 460, 132, 27, 21, 8, "Delete key"},
    {app::ids::IDB_KEY_NEW, Kind::Button, 490, 132, 27, 21, 9, "New key with value"},
    {app::ids::IDC_ORIGINAL, Kind::Static, 13, 176, 495, 15, 0, "Original Entry String/Value"},
    {app::ids::IDC_NEWVALUE, Kind::Edit, 10, 212, 417, 21, 0, "New Entry String/Value"},
    {app::ids::IDB_PASTE, Kind::Button, 430, 212, 27, 21, 10, "Paste value from the clipboard"},
    {app::ids::IDB_RESTORE, Kind::Button, 460, 212, 27, 21, 11, "Restore the original value"},
    {app::ids::IDB_SAVE, Kind::Button, 490, 212, 27, 21, 12, "Save the new value"},
};

// The same number goes to each button, while the other three bitmap numbers depend on the row's
// picture: picture 4 gives 1004, 2004 and 3004.
constexpr int kDisabledBitmap = 900;

}  // namespace

MainWindow::MainWindow() {
    setWindowTitle(QStringLiteral("INI Quintell"));
    // A caption with the system menu and a minimise box; no maximise box, no sizing border.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // The first icon present in the resources wins, the PNG before the ICO; with neither, no icon
    // is set here.
    for (const char* icon : {":/icons/ICON_1.png", ":/icons/ICON_1.ico"}) {
        if (QFile::exists(QLatin1String(icon))) {
            setWindowIcon(QIcon(QLatin1String(icon)));
            break;
        }
    }

    // Measured once, here; ScreenAccepted judges by these stored values and not by the screen at
    // the time it is called.
    const QSize screen = services::ScreenSize();
    screenWidth_ = screen.width();
    screenHeight_ = screen.height();
    screenPixelRatio_ = services::ScreenPixelRatio();

    client_ = new ClientArea(this, [this](QPainter& dc) { Paint(dc); });
    client_->setFixedSize(kClientWidth, kClientHeight);
    QPalette palette = client_->palette();
    palette.setColor(QPalette::Window, ui::kLightGrey);
    client_->setPalette(palette);
    // A child widget does not paint its palette's window colour unless this is set; the grey would
    // not show without it.
    client_->setAutoFillBackground(true);
    client_->setCursor(Qt::ArrowCursor);
    setCentralWidget(client_);

    CreateMenu();
    CreateControls();
    follower_ = new FileFollower(this);
    ConnectControls();
    // The window takes the layout's size hint, so the fixed client area and the menu bar decide
    // its size and the user cannot drag it. Activating the layout applies that now instead of at
    // the first show.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    layout()->activate();
}

// The override cursor belongs to the application and would outlast the window if it were still up.
MainWindow::~MainWindow() {
    RestoreCursor();
}

bool MainWindow::ScreenAccepted() const {
    // The outer size: the client area and menu bar below a caption.
    const int caption = style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, this);
    const QSize window(MAIN_WIDTH, MAIN_HEIGHT + menuBar()->sizeHint().height() + caption);
    return services::ScreenFits(QSize(screenWidth_, screenHeight_), screenPixelRatio_, window);
}

// The id travels in the action's data, where the menu bar's triggered handler in ConnectControls
// reads it back.
QAction* MainWindow::AddMenuCommand(QMenu& menu, const QString& text, int id) {
    QAction* action = menu.addAction(text);
    action->setData(id);
    return action;
}

void MainWindow::CreateMenu() {
    QMenuBar* bar = menuBar();
    fileMenu_ = bar->addMenu(QStringLiteral("&File"));
    AddMenuCommand(*fileMenu_, QStringLiteral("E&xit"), app::ids::CM_EXIT);
    // Called between the two addMenu calls because menus stand in the order they are added.
    CreateEditMenu(*bar);
    QMenu* options = bar->addMenu(QStringLiteral("&Options"));
    AddMenuCommand(*options, QStringLiteral("&Configuration..."), app::ids::CM_CONFIGURE);
    QMenu* help = bar->addMenu(QStringLiteral("&Help"));
    AddMenuCommand(*help, QStringLiteral("&Contents"), app::ids::CM_HELP_CONTENTS);
    help->addSeparator();
    AddMenuCommand(*help, QStringLiteral("&About INI Quintell..."), app::ids::CM_ABOUT);
}

void MainWindow::CreateControls() {
    for (const ControlSpec& spec : kControls) {
        const QString name = QString::fromLatin1(spec.name);
        switch (spec.kind) {
            case Kind::Button: {
                auto* button = new ui::BitButton(client_, spec.id, spec.x, spec.y, kDisabledBitmap,
                                                 1000 + spec.picture, 2000 + spec.picture,
                                                 3000 + spec.picture);
                // Its own focus rule: Tab, and a left press (never the other mouse buttons).
                button->SetDescription(name);
                // IDB_EXIT itself lands in slot 0; Button and Control subtract the same base to
                // find the widget again.
                buttons_[static_cast<std::size_t>(spec.id - app::ids::IDB_EXIT)] = button;
                break;
            }
            case Kind::List: {
                auto* list = new DropDownList(client_);
                list->setAccessibleName(name);
                list->setFocusPolicy(Qt::StrongFocus);
                // The closed list takes its height from its own size hint; the row's height, 100
                // for the sections, goes to the dropped part in the next call.
                list->setGeometry(spec.x, spec.y, spec.width, list->sizeHint().height());
                list->SetDroppedHeight(spec.height);
                lists_[static_cast<std::size_t>(spec.id - app::ids::IDC_DRIVES)] = list;
                break;
            }
            case Kind::Static: {
                auto* label = new QLabel(client_);
                // Read by what it shows; the caption painted above it is its description.
                label->setAccessibleDescription(name);
                // A label guesses the format by default, so a value such as <b>x</b> would be
                // shown as bold text instead of as its characters.
                label->setTextFormat(Qt::PlainText);
                label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
                label->setFocusPolicy(Qt::NoFocus);
                // The control colours: black text, no background of its own, so the white
                // panel behind it shows.
                label->setAutoFillBackground(false);
                QPalette palette = label->palette();
                palette.setColor(QPalette::WindowText, ui::kBlack);
                label->setPalette(palette);
                label->setGeometry(spec.x, spec.y, spec.width, spec.height);
                (spec.id == app::ids::IDC_PATH ? pathText_ : originalText_) = label;
                break;
            }
            case Kind::Edit: {
                newValue_ = new ValueEdit(client_);
                newValue_->setAccessibleName(name);
                newValue_->setFocusPolicy(Qt::StrongFocus);
                newValue_->setGeometry(spec.x, spec.y, spec.width, spec.height);
                break;
            }
        }
    }
    // Last of the children, without id; placed by the set-up.
    status_ = new ui::StatusBar(client_);
    status_->setAccessibleDescription(QStringLiteral("Status"));
    status_->setFocusPolicy(Qt::NoFocus);
    CreateCaptions();
}

void MainWindow::ConnectControls() {
    for (ui::BitButton* button : buttons_) {
        // The button's command already arrives queued, after its own input handler is done.
        connect(button, &ui::BitButton::command, this, [this](int id) { Dispatch(id, 0); });
    }
    for (std::size_t i = 0; i < lists_.size(); ++i) {
        const int id = app::ids::IDC_DRIVES + static_cast<int>(i);
        // Only the user's own choice: a selection made by the program emits no activated().
        connect(lists_[i], &QComboBox::activated, this,
                [this, id](int) { Dispatch(id, app::ids::LIST_SELECTION_CHANGED); });
    }
    // One connection serves all the menus. An action whose data holds no number leaves `ok` false
    // and is passed over, so it must do its work by a connection of its own.
    connect(menuBar(), &QMenuBar::triggered, this, [this](QAction* action) {
        bool ok = false;
        const int id = action->data().toInt(&ok);
        if (ok) {
            Dispatch(id, 0);
        }
    });
    // F1 opens the program's help at its contents, as the Help menu's "&Contents" does.
    auto* helpKey = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(helpKey, &QShortcut::activated, this,
            [this] { Dispatch(app::ids::CM_HELP_CONTENTS, 0); });
    // Another program's change is shown once no dialog is up: a command that asks is still
    // working on the file as it was.
    connect(follower_, &FileFollower::changed, this, [this] {
        // The inner function may run much later than the signal, so destroyed_ is tested when it
        // runs and not when the change is reported.
        WhenNoDialogIsUp(this, [this] {
            if (!destroyed_) {
                editor_.FollowFileChange();
                // Comes after the editor's work: following the same file again settles its stamp,
                // so what the editor has just dealt with is not reported a second time.
                FollowOpenFile();
            }
        });
    });
    // F1 in a dialog opens the program's help at the dialog's topic, the contents without one.
    ui::SetDialogHelpHandler([window = QPointer<MainWindow>(this)](QWidget&, unsigned long topic) {
        // The handler is held outside the window and can be called after it is gone; the QPointer
        // is null by then, and destroyed_ covers the time before that.
        if (window != nullptr && !window->destroyed_) {
            services::WinHelp(window, profile::ProgramHelpPath.c_str(),
                              topic != 0 ? services::HELP_CONTEXT : services::HELP_CONTENTS, topic);
        }
    });
    connect(qApp, &QGuiApplication::commitDataRequest, this,
            [this](QSessionManager& manager) { CommitData(manager); });
}

EditorState& MainWindow::State() {
    return editor_.State();
}

// An id below IDC_DRIVES wraps to a huge index, so at() throws std::out_of_range for it just as
// for one past the end. Button works the same way.
DropDownList& MainWindow::List(int id) {
    return *lists_.at(static_cast<std::size_t>(id - app::ids::IDC_DRIVES));
}

ui::BitButton& MainWindow::Button(int id) {
    return *buttons_.at(static_cast<std::size_t>(id - app::ids::IDB_EXIT));
}

// Any id other than IDC_PATH gives the original value's label, so callers must pass one of the two
// static ids.
QLabel& MainWindow::StaticText(int id) {
    return id == app::ids::IDC_PATH ? *pathText_ : *originalText_;
}

QLineEdit& MainWindow::NewValueEdit() {
    return *newValue_;
}

ui::StatusBar& MainWindow::Status() {
    return *status_;
}

QMenu& MainWindow::FileMenu() {
    return *fileMenu_;
}

// Finds a widget from any control id, or null for an id that is no control. Unlike List and Button
// it never throws: the range tests come before the unchecked array access, and they rely on the
// ids of each kind being consecutive.
QWidget* MainWindow::Control(int id) const {
    if (id >= app::ids::IDB_EXIT && id <= app::ids::IDB_SAVE) {
        return buttons_[static_cast<std::size_t>(id - app::ids::IDB_EXIT)];
    }
    if (id >= app::ids::IDC_DRIVES && id <= app::ids::IDC_KEYS) {
        return lists_[static_cast<std::size_t>(id - app::ids::IDC_DRIVES)];
    }
    switch (id) {
        case app::ids::IDC_PATH:
            return pathText_;
        case app::ids::IDC_ORIGINAL:
            return originalText_;
        case app::ids::IDC_NEWVALUE:
            return newValue_;
        default:
            return nullptr;
    }
}

// An id without a control is ignored, so callers need not check it first.
void MainWindow::EnableControl(int id, bool enabled) {
    if (QWidget* control = Control(id)) {
        control->setEnabled(enabled);
    }
}

// Takes raw bytes and converts them for display. Only the two labels and the edit field have a
// text to set; other ids do nothing.
void MainWindow::SetControlText(int id, std::string_view bytes) {
    const QString text = ui::BytesToDisplay(bytes);
    if (id == app::ids::IDC_PATH || id == app::ids::IDC_ORIGINAL) {
        StaticText(id).setText(text);
    } else if (id == app::ids::IDC_NEWVALUE) {
        // The cast holds because CreateControls makes newValue_ a ValueEdit.
        static_cast<ValueEdit*>(newValue_)->SetShownText(text);  // not modified afterwards
    }
}

// Shows the wait cursor and remembers what it covered, for RestoreCursor to undo. Calls do not
// nest: a second one while the cursor is up changes nothing, and a single RestoreCursor ends them
// all.
void MainWindow::PutUpWaitCursor() {
    const QCursor* showing = QGuiApplication::overrideCursor();
    if (showing != nullptr && waitCursorUp_) {
        // Already up; keep the cursor that was saved first.
        return;
    }
    // An empty savedCursor_ means that no override was active, which later tells RestoreCursor to
    // pop and not to change back.
    savedCursor_ = showing != nullptr ? std::optional<QCursor>(*showing) : std::nullopt;
    if (showing != nullptr) {
        // Qt keeps override cursors on a stack. Changing the top entry leaves the depth as it was,
        // so whoever pushed it can still pop it; only the other branch adds an entry.
        QGuiApplication::changeOverrideCursor(Qt::WaitCursor);
    } else {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    waitCursorUp_ = true;
}

void MainWindow::RestoreCursor() {
    if (!waitCursorUp_) {
        return;
    }
    // Cleared first, so that a further call, such as the destructor's, returns early and does not
    // pop an entry that someone else pushed.
    waitCursorUp_ = false;
    if (savedCursor_) {
        QGuiApplication::changeOverrideCursor(*savedCursor_);
    } else {
        QGuiApplication::restoreOverrideCursor();
    }
    savedCursor_.reset();
}

// Points the follower at the editor's current file. When the editor follows none, or the window is
// destroyed, `host` stays empty and watching stops. For an unchanged path the call merely marks
// the file's present state as seen, so it also belongs after the program's own reads and writes.
void MainWindow::FollowOpenFile() {
    std::optional<std::filesystem::path> host;
    if (editor_.FollowsFile() && !destroyed_) {
        host = platform::dos::DosToHostPath(State().FullPath);
    }
    follower_->Follow(host);
}

void MainWindow::RestoreAndRaise() {
    if (isMinimized()) {
        // Clears the minimised bit alone, so the other state flags survive.
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    }
    show();
    raise();
    activateWindow();
}

}  // namespace app
