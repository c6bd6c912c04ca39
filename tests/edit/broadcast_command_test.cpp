// The change notices after a write to WIN.INI, as another top-level window receives them.
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

#include "edit_fixture.h"
#include "services/broadcast.h"
#include "ui/dialog_base.h"

namespace {

using services::FontChangeEvent;
using services::WinIniChangeEvent;

// Presses the editing commands of the real main window on WIN.INI and checks which change notices
// a second top-level widget receives, in which order, and what the main window showed at that
// moment. A test opens the file, sets the confirmation switches and chooses a section, then
// creates a Listener just before the commands under test, so that notices from loading are not
// recorded. The recorded lists are compared whole, so a missing, extra or swapped notice fails.
// CONTROL.INI with the same bytes serves as the counter-example that stays silent.
constexpr std::string_view kWin =
    "[windows]\r\n"
    "load=clock.exe\r\n"
    "\r\n"
    "[Fonts]\r\n"
    "Arial (TrueType)=ARIAL.FOT\r\n"
    "Courier=COURE.FON\r\n";

// Another program's window: records each notice, with what the main window showed then.
class Listener : public QWidget {
  public:
    // No parent is passed, which makes the widget a top-level window, the kind the notices go to.
    // The main window is held by reference and read whenever a section notice arrives, so it must
    // still exist then.
    explicit Listener(app::MainWindow& window) : window_(window) {}
    std::vector<std::string> heard;

  protected:
    bool event(QEvent* event) override {
        if (event->type() == WinIniChangeEvent::EventType()) {
            // The cast relies on the type check just above; an event of another type has no
            // Section().
            const auto* change = static_cast<WinIniChangeEvent*>(event);
            heard.push_back("WININICHANGE " + change->Section().toStdString());
            shownAtFirstNotice.emplace(
                window_.StaticText(app::ids::IDC_ORIGINAL).text().toStdString());
        } else if (event->type() == FontChangeEvent::EventType()) {
            heard.push_back("FONTCHANGE");
        }
        // Notices are recorded but not swallowed: the base class still handles every event, as the
        // widget needs for its own working.
        return QWidget::event(event);
    }

  public:
    // Empty until a section notice arrives, so comparing it with a filled optional also fails when
    // no notice came at all.
    std::optional<std::string> shownAtFirstNotice;

  private:
    app::MainWindow& window_;
};

// Builds an answer that fills line edits by control ID and then returns 1 to accept the dialog.
// The fields are copied into the callback because it runs later, when the command opens its
// dialog. The IDs must name line edits of a ui::DialogBase, since neither cast is checked.
ModalAnswers::Callback Typing(std::vector<std::pair<int, std::string>> fields) {
    return [fields](QDialog& dialog) {
        auto* base = qobject_cast<ui::DialogBase*>(&dialog);
        for (const auto& [id, text] : fields) {
            qobject_cast<QLineEdit*>(base->Control(id))->setText(QString::fromStdString(text));
        }
        return 1;
    };
}

class BroadcastCommandTest : public EditFixture {};

TEST_F(BroadcastCommandTest, EveryWinIniChangeIsToldToTheOtherWindowsFirst) {
    // A save or a deletion in Fonts expects FONTCHANGE after the section notice, but adding a key
    // there expects the section notice alone.
    const struct {
        const char* what;
        const char* section;
        const char* key;
        int command;
        std::vector<std::pair<int, std::string>> typed;
        std::vector<std::string> heard;
    } cases[] = {
        {"save in Fonts",
         "Fonts",
         "Courier",
         app::ids::IDB_SAVE,
         {},
         {"WININICHANGE Fonts", "FONTCHANGE"}},
        {"save in windows", "windows", "load", app::ids::IDB_SAVE, {}, {"WININICHANGE windows"}},
        {"delete a font",
         "Fonts",
         "Courier",
         app::ids::IDB_KEY_DELETE,
         {},
         {"WININICHANGE Fonts", "FONTCHANGE"}},
        {"delete Fonts",
         "Fonts",
         "Courier",
         app::ids::IDB_SECTION_DELETE,
         {},
         {"WININICHANGE Fonts", "FONTCHANGE"}},
        {"add a font",
         "Fonts",
         "Courier",
         app::ids::IDB_KEY_NEW,
         {{1005, "Tms"}, {1006, "T.FON"}},
         {"WININICHANGE Fonts"}},
        {"add a section",
         "Fonts",
         "Courier",
         app::ids::IDB_SECTION_NEW,
         {{1002, "fonts2"}},
         {"WININICHANGE fonts2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Writes the file anew for each case, so the change made by one case is not the starting
        // point of the next.
        Open(kWin, kWinIni);
        Switches(false, false);
        ASSERT_TRUE(ChooseSection(c.section));
        ASSERT_TRUE(ChooseKey(c.key));
        // The label before the command. A save must still show this text when the notice arrives,
        // COURE.FON for the key Courier, while the adding and deleting cases expect the label to
        // be empty by then.
        const std::string shownBefore = Text(app::ids::IDC_ORIGINAL);
        if (c.command == app::ids::IDB_SAVE) {
            TypeNewValue("NEW.FON");
        }
        // The answer has to be queued before the command is pressed, because the dialog opens and
        // closes inside Press.
        if (!c.typed.empty()) {
            Answers().Answer(Typing(c.typed));
        }
        Listener listener(Window());
        Press(c.command);
        EXPECT_NE(File(kWinIni), kWin);
        EXPECT_EQ(listener.heard, c.heard);
        // Sent, not posted: the window had not yet reloaded when the notice arrived.
        EXPECT_EQ(listener.shownAtFirstNotice, c.command == app::ids::IDB_SAVE
                                                   ? std::optional(shownBefore)
                                                   : std::optional(std::string()));
        DeleteWindow();
    }
}

// A save without a change writes nothing, yet it is a save of WIN.INI all the same.
TEST_F(BroadcastCommandTest, AnUntouchedSaveIsToldLikeAnyOther) {
    // The blanks inside the brackets belong to the section name: the notice repeats them, hence
    // the two blanks after WININICHANGE in the expected text. FONTCHANGE is expected all the same,
    // so neither the blanks nor the small f keep the section from counting as the fonts section.
    const std::string spaced = std::string("[windows]\r\nload=\r\n[ fonts ]\r\nTms=T.FON\r\n");
    const struct {
        std::string_view file;
        const char* section;
        const char* key;
        std::vector<std::string> heard;
    } cases[] = {
        {kWin, "Fonts", "Courier", {"WININICHANGE Fonts", "FONTCHANGE"}},
        {kWin, "windows", "load", {"WININICHANGE windows"}},
        {spaced, " fonts ", "Tms", {"WININICHANGE  fonts ", "FONTCHANGE"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.section);
        Open(c.file, kWinIni);
        Switches(false, false);
        ASSERT_TRUE(ChooseSection(c.section));
        ASSERT_TRUE(ChooseKey(c.key));
        Listener listener(Window());
        Press(app::ids::IDB_SAVE);
        EXPECT_EQ(File(kWinIni), c.file);
        EXPECT_EQ(listener.heard, c.heard);
        DeleteWindow();
    }
}

TEST_F(BroadcastCommandTest, NothingIsToldForOtherFilesOrWhenNothingWasWritten) {
    // CONTROL.INI with a [fonts] section of its own.
    Open(kWin, kControlIni);
    Switches(false, false);
    ASSERT_TRUE(ChooseSection("Fonts"));
    {
        // The inner block ends the listener's life before DeleteWindow destroys the window it
        // refers to.
        Listener listener(Window());
        TypeNewValue("NEW.FON");
        Press(app::ids::IDB_SAVE);
        // A second write, this time a deletion, so both a save and a delete are shown to be silent
        // for this file.
        Press(app::ids::IDB_KEY_DELETE);
        EXPECT_NE(File(), kWin);
        EXPECT_TRUE(listener.heard.empty());
    }
    DeleteWindow();

    Open(kWin, kWinIni);
    ASSERT_TRUE(ChooseSection("Fonts"));
    Switches(true, false);
    Listener listener(Window());
    // Declining leaves NEW.FON in the edit field, which is why the new-key command below first
    // asks about the typed value. The answers are queued in the order the dialogs appear: drop the
    // value, name the existing key Courier, acknowledge the report.
    Answers().Answer(2);  // the save declined
    TypeNewValue("NEW.FON");
    Press(app::ids::IDB_SAVE);
    Answers().Answer(3);  // the typed value dropped for the new key
    Answers().Answer(Typing({{1005, "Courier"}, {1006, "x"}})).Answer(1);  // a duplicate
    Press(app::ids::IDB_KEY_NEW);
    EXPECT_EQ(File(kWinIni), kWin);
    EXPECT_TRUE(listener.heard.empty());
}

}  // namespace
