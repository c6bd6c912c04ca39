// Layout, Tab order, painting and display fonts of the real main window.
#include "app/main_window.h"

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMoveEvent>
#include <QTest>

#include "app/command_ids.h"
#include "app/drop_down_list.h"
#include "platform/ini/line_limit.h"
#include "support/gui/main_window_fixture.h"
#include "ui/bit_button.h"
#include "ui/status_bar.h"
#include "ui/text_codec.h"

namespace {

using namespace app::ids;

// Starts the real main window and checks what a user sees and reaches: places, names, menus, Tab
// order, painted pixels, fonts, the length limit of the new value, focus and the wait cursor.
// Control and IdOf translate between command ids and widgets, so that expectations can be written
// as ids. Painting is checked on a grabbed image of the central widget, whose coordinates are the
// ones the controls are placed in. Tests that depend on keys or focus start the window with
// StartWindow(true), and settings have to be written before the window starts.
class MainWindowTest : public MainWindowFixture {
  protected:
    // Grabs the central widget alone, so (0, 0) is the corner below the menu bar and the menu's
    // height does not shift the expected pixels.
    QImage ClientImage() { return Window().centralWidget()->grab().toImage(); }

    void StartWithFontStyle(int style) {
        WriteSettings({"Font Style=" + std::to_string(style)});
        StartWindow();
    }

    // The ids of the controls that take the focus, in the order Tab visits them from `from`,
    // until the focus comes back to `from`.
    std::vector<int> TabCycle(int from) {
        // TabSkipsDisabledControlsAndWraps enables controls before it calls this and expects them
        // in the cycle, so this call has to give back the window already running, with its state.
        app::MainWindow& window = StartWindow(true);
        QWidget* start = Control(from);
        start->setFocus(Qt::TabFocusReason);
        EXPECT_EQ(QApplication::focusWidget(), start);
        std::vector<int> seen;
        // The bound ends the walk if Tab gets caught in a loop that misses the start. The start
        // itself is never put in the result, so a control that is alone in the cycle gives an
        // empty vector.
        for (int i = 0; i < 40; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* now = QApplication::focusWidget();
            if (now == start) {
                return seen;
            }
            seen.push_back(IdOf(now));
        }
        // ADD_FAILURE records the failure and goes on. The fatal macros can't be used in a
        // function that returns a value.
        ADD_FAILURE() << "Tab never came back to " << from;
        (void)window;
        return seen;
    }

    // Chooses the accessor by id range: buttons first, then the lists from IDC_DRIVES to IDC_KEYS,
    // then the one edit control. Any other id is taken for a static text, so a new kind of control
    // needs its own branch before the last return.
    QWidget* Control(int id) {
        app::MainWindow& w = Window();
        if (id >= IDB_EXIT && id <= IDB_SAVE) {
            return &w.Button(id);
        }
        if (id >= IDC_DRIVES && id <= IDC_KEYS) {
            return &w.List(id);
        }
        if (id == IDC_NEWVALUE) {
            return &w.NewValueEdit();
        }
        return &w.StaticText(id);
    }

    // The reverse of Control, found by comparing addresses over the ids it lists. A widget that is
    // none of these gives 0, which then stands out in a Tab cycle. A new control has to be added
    // here as well as in Control.
    int IdOf(QWidget* widget) {
        for (int id = IDB_EXIT; id <= IDB_SAVE; ++id) {
            if (Control(id) == widget) {
                return id;
            }
        }
        for (int id : {IDC_DRIVES, IDC_DIRS, IDC_FILES, IDC_SECTIONS, IDC_KEYS, IDC_NEWVALUE,
                       IDC_PATH, IDC_ORIGINAL}) {
            if (Control(id) == widget) {
                return id;
            }
        }
        return 0;
    }
};

TEST_F(MainWindowTest, ControlsStandAtTheirPlacesAndCarryNames) {
    app::MainWindow& w = StartWindow();
    EXPECT_EQ(w.windowTitle(), "INI Quintell");
    EXPECT_EQ(w.centralWidget()->size(), QSize(528, 280));
    EXPECT_EQ(w.minimumSize(), w.maximumSize());  // no sizing
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(w.windowFlags() & Qt::WindowMinimizeButtonHint);

    struct Place {
        int id, x, y, width, height;
    };
    for (const Place& p : {Place{IDB_EXIT, 10, 5, 27, 21}, Place{IDB_DRIVE_RESET, 190, 5, 27, 21},
                           Place{IDB_FILE_HELP, 490, 52, 27, 21}, Place{IDB_SAVE, 490, 212, 27, 21},
                           Place{IDC_PATH, 13, 56, 460, 15}, Place{IDC_ORIGINAL, 13, 176, 495, 15},
                           Place{IDC_NEWVALUE, 10, 212, 417, 21}}) {
        EXPECT_EQ(Control(p.id)->geometry(), QRect(p.x, p.y, p.width, p.height)) << p.id;
    }
    // The height of 0 in these rows is only a filler: for the lists just position and width are
    // compared.
    for (const Place& p : {Place{IDC_DRIVES, 137, 5, 50, 0}, Place{IDC_DIRS, 227, 5, 100, 0},
                           Place{IDC_FILES, 367, 5, 120, 0}, Place{IDC_SECTIONS, 10, 92, 417, 0},
                           Place{IDC_KEYS, 10, 132, 417, 0}}) {
        EXPECT_EQ(Control(p.id)->pos(), QPoint(p.x, p.y)) << p.id;
        EXPECT_EQ(Control(p.id)->width(), p.width) << p.id;
    }
    EXPECT_EQ(w.Status().geometry(), QRect(10, 250, 508, 20));
    for (int id = IDB_EXIT; id <= IDB_SAVE; ++id) {
        EXPECT_FALSE(w.Button(id).accessibleName().isEmpty()) << id;
        EXPECT_EQ(w.Button(id).toolTip(), w.Button(id).accessibleName()) << id;
    }
    for (int id : {IDC_DRIVES, IDC_DIRS, IDC_FILES, IDC_SECTIONS, IDC_KEYS, IDC_NEWVALUE}) {
        EXPECT_FALSE(Control(id)->accessibleName().isEmpty()) << id;
    }
    // The two static texts are read by what they show; their captions describe them.
    for (int id : {IDC_PATH, IDC_ORIGINAL}) {
        EXPECT_TRUE(Control(id)->accessibleName().isEmpty()) << id;
        EXPECT_FALSE(Control(id)->accessibleDescription().isEmpty()) << id;
    }
}

TEST_F(MainWindowTest, MenuHasItsItemsAndMnemonics) {
    app::MainWindow& w = StartWindow();
    const QList<QAction*> menus = w.menuBar()->actions();
    ASSERT_EQ(menus.size(), 4);
    EXPECT_EQ(menus[0]->text(), "&File");
    EXPECT_EQ(menus[1]->text(), "&Edit");
    EXPECT_EQ(menus[2]->text(), "&Options");
    EXPECT_EQ(menus[3]->text(), "&Help");
    // Compares addresses: FileMenu() has to be the very menu that hangs in the menu bar, not
    // another with the same items.
    EXPECT_EQ(menus[0]->menu(), &w.FileMenu());
    EXPECT_EQ(w.FileMenu().actions().first()->text(), "Restore from &Backup...");
    // Each command item carries its command id in its data. An item without data would read as 0.
    EXPECT_EQ(w.FileMenu().actions().first()->data().toInt(), CM_RESTORE_BACKUP);
    EXPECT_EQ(w.FileMenu().actions().last()->text(), "E&xit");
    EXPECT_EQ(w.FileMenu().actions().last()->data().toInt(), CM_EXIT);
    // Edit: Undo, Redo, a separator, Find..., Find Next, with their keys.
    const QList<QAction*> edit = menus[1]->menu()->actions();
    ASSERT_EQ(edit.size(), 5);
    EXPECT_EQ(edit[0]->text(), "&Undo");
    EXPECT_EQ(edit[0]->data().toInt(), CM_UNDO);
    EXPECT_EQ(edit[0]->shortcuts(), QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Z"))});
    EXPECT_EQ(edit[1]->text(), "&Redo");
    EXPECT_EQ(edit[1]->data().toInt(), CM_REDO);
    EXPECT_EQ(edit[1]->shortcuts(),
              (QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Shift+Z")),
                                   QKeySequence(QStringLiteral("Ctrl+Y"))}));
    EXPECT_TRUE(edit[2]->isSeparator());
    EXPECT_EQ(edit[3]->text(), "&Find...");
    EXPECT_EQ(edit[3]->data().toInt(), CM_FIND);
    EXPECT_EQ(edit[3]->shortcuts(), QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+F"))});
    EXPECT_EQ(edit[4]->text(), "Find &Next");
    EXPECT_EQ(edit[4]->data().toInt(), CM_FIND_NEXT);
    EXPECT_EQ(edit[4]->shortcuts(), QList<QKeySequence>{QKeySequence(QStringLiteral("F3"))});
    // Nothing to undo, redo or find again at the start, and no file whose backup to restore.
    for (QAction* item : {edit[0], edit[1], edit[4], w.FileMenu().actions().first()}) {
        EXPECT_FALSE(item->isEnabled()) << item->text().toStdString();
    }
    const QList<QAction*> config = menus[2]->menu()->actions();
    ASSERT_EQ(config.size(), 1);
    EXPECT_EQ(config[0]->text(), "&Configuration...");
    EXPECT_EQ(config[0]->data().toInt(), CM_CONFIGURE);
    const QList<QAction*> help = menus[3]->menu()->actions();
    ASSERT_EQ(help.size(), 3);
    EXPECT_EQ(help[0]->text(), "&Contents");
    EXPECT_EQ(help[0]->data().toInt(), CM_HELP_CONTENTS);
    EXPECT_TRUE(help[1]->isSeparator());
    EXPECT_EQ(help[2]->text(), "&About INI Quintell...");
    EXPECT_EQ(help[2]->data().toInt(), CM_ABOUT);
}

TEST_F(MainWindowTest, TabSkipsDisabledControlsAndWraps) {
    StartWindow(true);
    // At start only the browsing controls are enabled.
    EXPECT_EQ(TabCycle(IDB_EXIT),
              (std::vector<int>{IDB_CONFIGURE, IDB_HELP, IDC_DRIVES, IDB_DRIVE_RESET, IDC_DIRS,
                                IDB_DIR_REFRESH, IDC_FILES, IDB_FILE_REFRESH}));

    // IDB_RESTORE stays disabled, so the walk has to go from IDB_PASTE straight to IDB_SAVE.
    for (int id : {IDC_NEWVALUE, IDB_PASTE, IDB_SAVE}) {
        Window().EnableControl(id, true);
    }
    // From the edit control through the enabled value buttons, then round to IDB_EXIT.
    const std::vector<int> cycle = TabCycle(IDC_NEWVALUE);
    // Fatal, because begin() + 3 below would run past the end of a shorter cycle.
    ASSERT_GE(cycle.size(), 3u);
    EXPECT_EQ(std::vector<int>(cycle.begin(), cycle.begin() + 3),
              (std::vector<int>{IDB_PASTE, IDB_SAVE, IDB_EXIT}));
}

TEST_F(MainWindowTest, PanelsCoverExactlyTheirPixels) {
    StartWindow();
    const QImage image = ClientImage();
    const QColor grey(192, 192, 192);
    const QColor white(255, 255, 255);
    const QColor black(0, 0, 0);
    auto at = [&](int x, int y) { return image.pixelColor(x, y); };

    // The row between the toolbar band and the body shows the window background.
    for (int x = 0; x < 528; ++x) {
        // Row 31 lies between the toolbar band, which ends at row 30, and the body, which starts
        // at row 32. ASSERT stops at the first wrong pixel instead of reporting up to 528 of them.
        ASSERT_EQ(at(x, 31), grey) << "x = " << x;
    }
    struct Pixel {
        int x, y;
        QColor colour;
        const char* what;
    };
    // The corners show which edge wins. The toolbar's white top edge ends at x = 526 and the black
    // right edge has 527; at the bottom left, white keeps x = 0 and black begins at x = 1. The
    // panels are probed on both sides of their last pixel: the path panel is black at x = 486 and
    // the background is grey again at 487.
    const Pixel pixels[] = {
        {0, 0, white, "toolbar top-left"},
        {100, 0, white, "toolbar top edge"},
        {526, 0, white, "toolbar top edge, last white pixel"},
        {527, 0, black, "toolbar top-right: LineTo leaves its end point"},
        {0, 30, white, "toolbar left edge starts at bottom - 1"},
        {1, 30, black, "toolbar bottom edge"},
        {527, 15, black, "toolbar right edge"},
        {120, 15, grey, "toolbar inside"},
        {0, 32, white, "body top-left"},
        {527, 32, black, "body top-right"},
        {0, 279, white, "body left edge at the bottom"},
        {300, 279, black, "body bottom edge"},
        {10, 52, black, "path panel corner"},
        {486, 72, black, "path panel bottom-right, exclusive bounds"},
        {487, 60, grey, "right of the path panel"},
        {480, 60, white, "path panel inside"},
        {10, 172, black, "original panel corner"},
        {516, 192, black, "original panel bottom-right"},
        {515, 191, white, "original panel inside"},
        {517, 180, grey, "right of the original panel"},
        {10, 193, grey, "below the original panel"},
    };
    for (const Pixel& p : pixels) {
        EXPECT_EQ(at(p.x, p.y), p.colour) << p.what << " (" << p.x << ", " << p.y << ")";
    }
}

// Pixels of a row band that are neither the grey background nor inside the frame edges.
struct Ink {
    int black = 0;
    int white = 0;
    // Stays -1 when the band holds nothing but background grey, so an unpainted label can't pass
    // for a short one.
    int rightmost = -1;
};

// Takes in the band's last row and column, since QRect's bottom() and right() lie inside it.
// Blended shades from smoothed text count for rightmost but for neither colour, so black and white
// hold pure pixels only.
Ink InkIn(const QImage& image, QRect band) {
    Ink ink;
    for (int y = band.top(); y <= band.bottom(); ++y) {
        for (int x = band.left(); x <= band.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c == QColor(192, 192, 192)) {
                continue;
            }
            ink.rightmost = std::max(ink.rightmost, x);
            if (c == QColor(0, 0, 0)) {
                ++ink.black;
            } else if (c == QColor(255, 255, 255)) {
                ++ink.white;
            }
        }
    }
    return ink;
}

TEST_F(MainWindowTest, LabelsAreBlackWithAWhiteHighlight) {
    StartWindow();
    const QImage image = ClientImage();
    // "Section": white at (11, 78), black at (10, 77); nothing else stands in this band.
    const QRect band(1, 74, 300, 18);
    // The band covers rows 74 to 91 and so stops just above the section list at y = 92. It starts
    // at x = 1 because the body's white left edge at x = 0 would count as highlight.
    const Ink label = InkIn(image, band);
    EXPECT_GT(label.black, 10);
    EXPECT_GT(label.white, 10);
    // The highlight lies one pixel below and right of the black copy.
    int lowestBlack = -1;
    // The starting values lie outside the band. If nothing were painted, the checks below would
    // compare -1 with 0 and 1000 with 1001, and both would fail.
    int lowestWhite = -1;
    int leftmostBlack = 1000;
    int leftmostWhite = 1000;
    for (int y = band.top(); y <= band.bottom(); ++y) {
        for (int x = band.left(); x <= band.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c == QColor(0, 0, 0)) {
                lowestBlack = std::max(lowestBlack, y);
                leftmostBlack = std::min(leftmostBlack, x);
            } else if (c == QColor(255, 255, 255)) {
                lowestWhite = std::max(lowestWhite, y);
                leftmostWhite = std::min(leftmostWhite, x);
            }
        }
    }
    // With black drawn at (10, 77) and white at (11, 78), the same glyphs end one row lower and
    // begin one column further right in white. Comparing the outermost rows and columns works
    // although the two copies overlap in between.
    EXPECT_EQ(lowestWhite, lowestBlack + 1);
    EXPECT_EQ(leftmostWhite, leftmostBlack + 1);
}

TEST_F(MainWindowTest, FontStyle3GivesBoldItalicToTextControlsLabelsAndStatus) {
    StartWithFontStyle(3);
    app::MainWindow& w = Window();
    // The window hands out a pointer, and the controls are compared with the font by value. The
    // pointer is null when a style has no font of its own, as style 9 shows below.
    const QFont* font = w.DisplayFont(3);
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->bold());
    EXPECT_TRUE(font->italic());
    // Held to a range of 12 to 14 pixels, because exact metrics vary with the fonts installed.
    EXPECT_LE(QFontMetrics(*font).height(), 14);
    EXPECT_GE(QFontMetrics(*font).height(), 12);
    for (int id : {IDC_PATH, IDC_ORIGINAL, IDC_DRIVES, IDC_DIRS, IDC_FILES, IDC_SECTIONS, IDC_KEYS,
                   IDC_NEWVALUE}) {
        EXPECT_EQ(Control(id)->font(), *font) << id;
    }
    // Fatal, because the next line dereferences the optional.
    ASSERT_TRUE(w.Status().StatusFont().has_value());
    EXPECT_EQ(*w.Status().StatusFont(), *font);
    // The display font is for text only: buttons and the menu bar have to keep a different one.
    for (int id = IDB_EXIT; id <= IDB_SAVE; ++id) {
        EXPECT_NE(w.Button(id).font(), *font) << id;
    }
    EXPECT_NE(w.menuBar()->font(), *font);

    // The label "Current Path/Filename" ends where the font's advance puts it.
    const QImage image = ClientImage();
    // The label's white copy starts at x = 11, one pixel right of the black one, so its ink ends
    // about one advance width after that.
    const int expectedEnd = 11 + QFontMetrics(*font).horizontalAdvance("Current Path/Filename");
    // The band covers rows 34 to 50, above the path panel at y = 52, and starts at x = 1 to leave
    // out the body's white edge. Three pixels of tolerance are allowed because a glyph's ink can
    // end before or beyond its advance, above all in italics.
    EXPECT_NEAR(InkIn(image, QRect(1, 34, 520, 17)).rightmost, expectedEnd, 3);
}

TEST_F(MainWindowTest, FontStyle9LeavesTheSystemFontEverywhere) {
    StartWithFontStyle(9);
    app::MainWindow& w = Window();
    EXPECT_EQ(w.DisplayFont(9), nullptr);
    for (int id : {IDC_PATH, IDC_ORIGINAL, IDC_DRIVES, IDC_DIRS, IDC_FILES, IDC_SECTIONS, IDC_KEYS,
                   IDC_NEWVALUE}) {
        EXPECT_EQ(Control(id)->font(), QApplication::font()) << id;
    }
    // An empty optional is how the status bar says that it has no font of its own.
    EXPECT_FALSE(w.Status().StatusFont().has_value());

    const QImage image = ClientImage();
    const QFontMetrics system(QApplication::font());
    const int expectedEnd = 11 + system.horizontalAdvance("Current Path/Filename");
    EXPECT_NEAR(InkIn(image, QRect(1, 34, 520, 17)).rightmost, expectedEnd, 3);
}

TEST_F(MainWindowTest, NewValueTakesTypingUpToTheLineLimitButShowsLongerValues) {
    constexpr qsizetype kLimit = static_cast<qsizetype>(platform::ini::kMaxLineLength);
    app::MainWindow& w = StartWindow(true);
    QLineEdit& edit = w.NewValueEdit();
    w.EnableControl(IDC_NEWVALUE, true);
    edit.setFocus();
    // A 400-character value is shown whole, and typing at its end goes on.
    w.SetControlText(IDC_NEWVALUE, std::string(400, 'v'));
    QTest::keyClick(&edit, Qt::Key_End);
    QTest::keyClicks(&edit, QStringLiteral("xyz"));
    EXPECT_EQ(edit.text(), QString(400, 'v') + QStringLiteral("xyz"));

    // Six bytes are left, so of the ten characters typed the first six go in and the last four are
    // refused.
    w.SetControlText(IDC_NEWVALUE, std::string(kLimit - 6, 'v'));
    QTest::keyClick(&edit, Qt::Key_End);
    QTest::keyClicks(&edit, QString(10, 'x'));
    EXPECT_EQ(edit.text(), QString(kLimit - 6, 'v') + QString(6, 'x'));
    // Counted in the bytes the value is stored in: é takes two.
    w.SetControlText(IDC_NEWVALUE, std::string(kLimit - 5, 'v'));
    QTest::keyClick(&edit, Qt::Key_End);
    for (int i = 0; i < 5; ++i) {
        // The event is built by hand with key code 0 and only its text set, so the character
        // arrives without depending on a keyboard layout.
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(QChar(0xE9)));
        QApplication::sendEvent(&edit, &key);
    }
    // Five bytes are free and each é takes two. Two fit in four bytes, and the third is refused
    // whole although one byte is left, so a character is never split.
    EXPECT_EQ(edit.text(), QString(kLimit - 5, 'v') + QString(2, QChar(0xE9)));

    // The limit binds the user, not the program: a value one byte too long is shown uncut. Typing
    // more is refused, but Backspace still works, so the user can bring the value back to the
    // limit.
    w.SetControlText(IDC_NEWVALUE, std::string(kLimit + 1, 'v'));
    EXPECT_EQ(edit.text().size(), kLimit + 1);
    QTest::keyClick(&edit, Qt::Key_End);
    QTest::keyClick(&edit, Qt::Key_A);
    EXPECT_EQ(edit.text().size(), kLimit + 1);
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text().size(), kLimit);
}

TEST_F(MainWindowTest, APasteIntoTheNewValueGoesInAsFarAsItFits) {
    app::MainWindow& w = StartWindow(true);
    QLineEdit& edit = w.NewValueEdit();
    w.EnableControl(IDC_NEWVALUE, true);
    edit.setFocus();
    struct Case {
        QString shown;
        QString clipboard;
        QString result;
    };
    constexpr qsizetype kLimit = static_cast<qsizetype>(platform::ini::kMaxLineLength);
    const QString head(kLimit - 4, 'h');
    // An empty control takes up to kLimit of the pasted text, so kLimit + 9 characters lose their
    // last nine. The head leaves four bytes free: "abcdef" goes in as "abcd", "ab" fits whole, and
    // of three é, six bytes in all, two go in.
    for (const Case& c : {Case{{}, QString(300, 'p'), QString(300, 'p')},
                          Case{{}, QString(kLimit + 9, 'p'), QString(kLimit, 'p')},
                          Case{head, QStringLiteral("abcdef"), head + QStringLiteral("abcd")},
                          Case{head, QStringLiteral("ab"), head + QStringLiteral("ab")},
                          Case{head, QString(3, QChar(0xE9)), head + QString(2, QChar(0xE9))}}) {
        // SetControlText takes the bytes as stored, while edit.text() gives what is displayed, so
        // the text is converted on the way in.
        w.SetControlText(IDC_NEWVALUE, ui::DisplayToBytes(c.shown));
        QGuiApplication::clipboard()->setText(c.clipboard);
        // End puts the cursor behind the text and drops any selection, so the paste adds to the
        // value instead of replacing part of it.
        QTest::keyClick(&edit, Qt::Key_End);
        QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(edit.text(), c.result) << c.clipboard.size();
        // A paste counts as the user's own edit, also when part of it was cut off.
        EXPECT_TRUE(edit.isModified());
    }
}

TEST_F(MainWindowTest, OnlyTheLeftMouseButtonTakesAButtonsFocus) {
    app::MainWindow& w = StartWindow(true);
    QWidget& list = w.List(IDC_FILES);
    for (Qt::MouseButton other : {Qt::RightButton, Qt::MiddleButton}) {
        // The focus goes back to the list before each click, so that each mouse button is judged
        // by itself.
        list.setFocus();
        QTest::mouseClick(&w.Button(IDB_DIR_REFRESH), other, {}, QPoint(5, 5));
        EXPECT_TRUE(list.hasFocus()) << other;
    }
    QTest::mouseClick(&w.Button(IDB_DIR_REFRESH), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(w.Button(IDB_DIR_REFRESH).hasFocus());
}

// A screen reader has a control to read from the start: the window itself never keeps the
// focus, and a move of the window leaves a control's focus where it is.
TEST_F(MainWindowTest, TheFocusStartsOnTheFirstListWithAnEntryAndStaysOnAMove) {
    app::MainWindow& w = StartWindow(true);
    // The focus can arrive some time after the window is shown, so the test runs the event loop
    // until a widget has it.
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }));
    EXPECT_EQ(QApplication::focusWidget(), &w.List(IDC_DRIVES));
    w.List(IDC_FILES).setFocus();
    w.move(w.pos() + QPoint(10, 10));
    QCoreApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), &w.List(IDC_FILES));
    // With the focus on the window alone, a move hands it to a control.
    w.setFocus();
    // Sent by hand with equal old and new positions: the window's move handling runs at once,
    // whether or not the platform really moves the window.
    QMoveEvent moved(w.pos(), w.pos());
    QApplication::sendEvent(&w, &moved);
    EXPECT_EQ(QApplication::focusWidget(), &w.List(IDC_DRIVES));
}

TEST_F(MainWindowTest, WaitCursorPutsBackWhatWasShowing) {
    app::MainWindow& w = StartWindow();
    // The override cursors form one stack for the whole application, so the test has to begin with
    // it empty for the later comparisons to mean anything.
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    w.PutUpWaitCursor();
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    w.RestoreCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // With a cursor already in place, the wait cursor goes on top of it. RestoreCursor has to take
    // off that one alone, which brings the I-beam back into view.
    QGuiApplication::setOverrideCursor(Qt::IBeamCursor);
    w.PutUpWaitCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    w.RestoreCursor();
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::IBeamCursor);
    // Removes the test's own I-beam. Left on the application's stack, it would break the check for
    // an empty stack in whatever test ran next in this process.
    QGuiApplication::restoreOverrideCursor();
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

}  // namespace
