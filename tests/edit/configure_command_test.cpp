// The configuration command: the dialog over the main window, the settings it changes, the
// font it applies and the settings file it writes.
#include <utility>

#include <QAbstractButton>
#include <QApplication>
#include <QPaintEvent>

#include "edit_fixture.h"
#include "ui/dialog_base.h"
#include "ui/status_bar.h"

namespace {

// Opens the configuration dialog in the real main window and drives it from callbacks that run
// while it is up: they look up buttons by control ID, read or click them, and return 1 for OK or 2
// for Cancel. Afterwards the tests compare the global settings, the fonts in use and single lines
// of the settings file. Settings a test wants loaded must be written before StartWindow. A paint
// watcher tells whether applying the settings repainted the whole client area. The button lookup
// is unchecked, so an ID must name a button of the dialog.
QAbstractButton* ButtonOf(QDialog& dialog, int id) {
    return qobject_cast<QAbstractButton*>(qobject_cast<ui::DialogBase*>(&dialog)->Control(id));
}

// Index i stands for control 1001 + i, so the four font style buttons, 1009 to 1012, are at
// indexes 8 to 11.
std::vector<int> States(QDialog& dialog) {
    std::vector<int> states;
    for (int id = 1001; id <= 1012; ++id) {
        states.push_back(ButtonOf(dialog, id)->isChecked() ? 1 : 0);
    }
    return states;
}

// The states are recorded before the first click, so `shown` holds what the dialog opened with. It
// is written when the dialog runs, so the vector must outlive the command.
ModalAnswers::Callback Clicking(std::vector<int> ids, int answer,
                                std::vector<int>* shown = nullptr) {
    return [ids = std::move(ids), answer, shown](QDialog& dialog) {
        if (shown != nullptr) {
            *shown = States(dialog);
        }
        for (int id : ids) {
            ButtonOf(dialog, id)->click();
        }
        return answer;
    };
}

// Whether the window's client area was asked to repaint as a whole.
class WholePaintWatcher : public QObject {
  public:
    explicit WholePaintWatcher(QWidget& area) : area_(area) { area.installEventFilter(this); }
    // Once true it stays true through later partial paints, until ClosingFirst clears it.
    bool whole = false;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &area_ && event->type() == QEvent::Paint) {
            const auto* paint = static_cast<QPaintEvent*>(event);
            // The area around the child controls, which cover parts of it.
            whole = whole || paint->region().boundingRect() == area_.rect();
        }
        // Returning false lets the paint event go on to the area, so watching does not change what
        // is drawn.
        return false;
    }

  private:
    QWidget& area_;
};

// Returns the whole line "key=value" without its line break. The search includes the break before
// the key, so a key that merely ends in the same words does not match, and neither does a key on
// the very first line. In "\r\nXPos=40\r\n" the match is at 0, the line starts at 2 and "XPos=40"
// comes back. On a last line without a break, substr stops at the end of the text.
std::string Line(const std::string& file, const std::string& key) {
    const std::size_t at = file.find("\r\n" + key + "=");
    if (at == std::string::npos) {
        return "<missing>";
    }
    const std::size_t start = at + 2;
    return file.substr(start, file.find("\r\n", start) - start);
}

// Clicks, closes the dialog with OK itself and lets the window settle from the dialog's going
// before `watcher` starts looking; the command then goes on as after any OK.
ModalAnswers::Callback ClosingFirst(std::vector<int> ids, WholePaintWatcher& watcher) {
    return [ids = std::move(ids), &watcher](QDialog& dialog) {
        for (int id : ids) {
            ButtonOf(dialog, id)->click();
        }
        // Control 1 is the OK button. A dialog going away can itself uncover and repaint the
        // window below, so those events are processed and the flag cleared before the command
        // applies the settings.
        ButtonOf(dialog, 1)->click();
        QApplication::processEvents();
        watcher.whole = false;
        return 1;
    };
}

class ConfigureTest : public EditFixture {};

TEST_F(ConfigureTest, TheFirstRunSettingsOpenTheDialogAsTheyAre) {
    StartWindow();
    std::vector<int> shown;
    Answers().Answer(Clicking({}, 2, &shown));
    Press(app::ids::CM_CONFIGURE);
    ASSERT_EQ(DialogCount(), 1u);
    EXPECT_EQ(Caption(0), "Ini Quintell Configuration");
    // The first six buttons and 1009 are checked. Button 1009 is the first font style.
    EXPECT_EQ(shown, (std::vector<int>{1, 1, 1, 1, 1, 1, 0, 0, 1, 0, 0, 0}));
}

TEST_F(ConfigureTest, OkAppliesTheNewFontAtOnceAndSavesEverySetting) {
    // The values differ from what the test expects later: style 1 becomes 3, and the position -50,
    // 60 gives way to the moved window's. Keys left out here, such as Backup Extension, show that
    // a save adds them.
    WriteSettings({"Last Path 1=C:\\WINDOWS\\CONTROL.INI", "XPos=-50", "YPos=60", "Confirm Exit=1",
                   "Font Style=1", "AutoLoad Context Help=5"});
    StartWindow(true);
    // Where the user has moved the window to.
    Window().move(40, 50);
    QApplication::processEvents();
    WholePaintWatcher watcher(*Window().centralWidget());
    // The toolbar button runs the same command as the menu item.
    Answers().Answer(ClosingFirst({1001, 1004, 1007, 1011}, watcher));
    Press(app::ids::IDB_CONFIGURE);
    QApplication::processEvents();

    // Buttons 1001 and 1004 were checked, so a click turns their confirmations off. Buttons 1007
    // and 1011 are choices within a group and select extension 2 and style 3.
    EXPECT_EQ(settings::Settings.ConfirmOnExit, 0);
    EXPECT_EQ(settings::Settings.ConfirmOnEntrySave, 0);
    EXPECT_EQ(settings::Settings.BackupExtension, 2);
    EXPECT_EQ(settings::Settings.FontStyle, 3);
    const QFont shownFont = Edit().font();
    EXPECT_TRUE(shownFont.bold() && shownFont.italic());
    ASSERT_TRUE(Window().Status().StatusFont().has_value());
    EXPECT_TRUE(Window().Status().StatusFont()->bold() && Window().Status().StatusFont()->italic());
    EXPECT_TRUE(watcher.whole) << "the labels are painted again in the new font";

    const std::string file = ReadSettings().value_or("");
    EXPECT_EQ(Line(file, "Font Style"), "Font Style=3");
    EXPECT_EQ(Line(file, "Confirm Exit"), "Confirm Exit=0");
    EXPECT_EQ(Line(file, "Confirm Entry Save"), "Confirm Entry Save=0");
    EXPECT_EQ(Line(file, "Backup Extension"), "Backup Extension=2");
    // The position is taken from the window at the time of the save, not from the values loaded at
    // the start.
    EXPECT_EQ(Line(file, "XPos"), "XPos=40");
    EXPECT_EQ(Line(file, "YPos"), "YPos=50");
    EXPECT_EQ(Line(file, "Last Path 1"), "Last Path 1=C:\\WINDOWS\\CONTROL.INI");
    EXPECT_EQ(Line(file, "Confirm Section Delete"), "Confirm Section Delete=1")
        << "keys missing before are written too";
    EXPECT_EQ(Line(file, "AutoLoad Context Help"), "AutoLoad Context Help=5");
}

TEST_F(ConfigureTest, OkWithoutAChangeRewritesTheSettingsButRepaintsNothing) {
    WriteSettings({"Font Style=2", "XRes=1"});
    StartWindow(true);
    QApplication::processEvents();
    WholePaintWatcher watcher(*Window().centralWidget());
    Answers().Answer(ClosingFirst({}, watcher));
    Press(app::ids::CM_CONFIGURE);
    QApplication::processEvents();
    EXPECT_FALSE(watcher.whole);
    EXPECT_TRUE(Edit().font().bold());
    const std::string file = ReadSettings().value_or("");
    EXPECT_EQ(Line(file, "Font Style"), "Font Style=2");
    EXPECT_EQ(Line(file, "Backup Files"), "Backup Files=1");
    EXPECT_EQ(Line(file, "AutoLoad Context Help"), "<missing>") << "never added by a save";
}

TEST_F(ConfigureTest, CancelChangesNothingAndWritesNothing) {
    StartWindow();
    // The placeholder text makes the comparison work whether or not a settings file exists yet: a
    // file created by Cancel would fail too.
    const std::string before = ReadSettings().value_or("<missing>");
    // A copy is needed because settings::Settings is the global object the dialog would change.
    const settings::ProgramSettings settings = settings::Settings;
    Answers().Answer(Clicking({1001, 1002, 1003, 1004, 1005, 1008, 1012}, 2));
    Press(app::ids::CM_CONFIGURE);
    EXPECT_EQ(ReadSettings().value_or("<missing>"), before);
    EXPECT_EQ(settings::Settings.ConfirmOnExit, settings.ConfirmOnExit);
    EXPECT_EQ(settings::Settings.BackupFiles, settings.BackupFiles);
    EXPECT_EQ(settings::Settings.BackupExtension, settings.BackupExtension);
    EXPECT_EQ(settings::Settings.FontStyle, settings.FontStyle);
    EXPECT_FALSE(Edit().font().italic());
}

TEST_F(ConfigureTest, AFontStyleTheDialogDoesNotOfferIsKept) {
    // Both numbers lie outside the styles the four buttons stand for, so no button is checked and
    // OK has no choice to store. The loaded number must then be written back: 7 stays 7.
    for (const char* style : {"0", "7"}) {
        SCOPED_TRACE(style);
        WriteSettings({std::string("Font Style=") + style});
        StartWindow();
        std::vector<int> shown;
        Answers().Answer(Clicking({}, 1, &shown));
        Press(app::ids::CM_CONFIGURE);
        EXPECT_EQ(std::vector<int>(shown.begin() + 8, shown.end()), (std::vector<int>{0, 0, 0, 0}));
        EXPECT_EQ(Line(ReadSettings().value_or(""), "Font Style"),
                  std::string("Font Style=") + style);
        DeleteWindow();
    }
}

}  // namespace
