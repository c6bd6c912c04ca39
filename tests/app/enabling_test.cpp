// The editor state and the rules that switch the editing controls, on the real window.
#include <filesystem>
#include <map>

#include <QLineEdit>
#include <QTest>

#include "app/command_ids.h"
#include "app/drop_down_list.h"
#include "app/main_window.h"
#include "support/gui/main_window_fixture.h"

namespace {

using namespace app::ids;

// Checks which controls are enabled, and what the editor state holds, after a file is opened,
// cleared, disabled, deleted or browsed. SetUp opens a small CONTROL.INI and asserts that its
// first section, key and value are showing, so each test starts from colors, Background and 192
// 192 192. The tests then call the window directly or act through the fixture, and compare the
// controls' text with State(), because the two are allowed to differ.
constexpr char kControlIni[] =
    "[colors]\r\nBackground=192 192 192\r\nWindow=255 255 255\r\n"
    "[Current]\r\ncolor schemes=Windows Default\r\nempty=\r\n";

class EnablingTest : public MainWindowFixture {
  protected:
    // The file is written before the window starts, so it is there to be listed. A failed ASSERT
    // here makes the test framework skip the test body.
    void SetUp() override {
        WriteDosFile("C:\\WINDOWS\\CONTROL.INI", kControlIni);
        StartWindow();
        ASSERT_TRUE(ChooseFile("CONTROL.INI"));
        ASSERT_EQ(Selected(IDC_SECTIONS), "[colors]");
        ASSERT_EQ(Selected(IDC_KEYS), "Background");
        ASSERT_EQ(Text(IDC_ORIGINAL), "192 192 192");
    }

    std::map<int, bool> EnabledStates() {
        std::map<int, bool> states;
        // Walks the button ids as one unbroken run, so the loop relies on their numbering from
        // IDB_EXIT to IDB_SAVE. The lists and the edit control are named one by one below.
        for (int id = IDB_EXIT; id <= IDB_SAVE; ++id) {
            states[id] = Enabled(id);
        }
        for (int id : {IDC_DRIVES, IDC_DIRS, IDC_FILES, IDC_SECTIONS, IDC_KEYS, IDC_NEWVALUE}) {
            states[id] = Enabled(id);
        }
        return states;
    }
};

TEST_F(EnablingTest, AnEntryShownEnablesTheEditingControls) {
    for (int id : {IDC_SECTIONS, IDC_KEYS, IDC_NEWVALUE, IDB_SECTION_DELETE, IDB_SECTION_NEW,
                   IDB_KEY_DELETE, IDB_KEY_NEW, IDB_PASTE, IDB_RESTORE, IDB_SAVE}) {
        EXPECT_TRUE(Enabled(id)) << id;
    }
    EXPECT_EQ(Text(IDC_NEWVALUE), "192 192 192");
}

TEST_F(EnablingTest, ClearFrom4EmptiesSectionsKeysAndNewValueOnly) {
    const auto states = EnabledStates();
    const auto drives = Entries(IDC_DRIVES);
    const auto dirs = Entries(IDC_DIRS);
    const auto files = Entries(IDC_FILES);
    Window().ClearFrom(4);
    EXPECT_TRUE(Entries(IDC_SECTIONS).empty());
    EXPECT_EQ(SelectedIndex(IDC_SECTIONS), -1);
    EXPECT_TRUE(Entries(IDC_KEYS).empty());
    EXPECT_EQ(Text(IDC_NEWVALUE), "");
    EXPECT_EQ(Entries(IDC_DRIVES), drives);
    EXPECT_EQ(Entries(IDC_DIRS), dirs);
    EXPECT_EQ(Entries(IDC_FILES), files);
    EXPECT_EQ(Text(IDC_ORIGINAL), "192 192 192");
    // Clearing touches only what is shown: the controls stay as enabled as they were, and the
    // state keeps its value although the edit control is blank.
    EXPECT_EQ(EnabledStates(), states);
    EXPECT_EQ(Window().State().NewValue.view(), "192 192 192");
}

TEST_F(EnablingTest, DisableEditingBlanksTheDisplaysButKeepsTheFields) {
    const auto sections = Entries(IDC_SECTIONS);
    Window().DisableEditing();
    const app::EditorState& state = Window().State();
    // The state holds the bare section name, while the list shows it in brackets as "[colors]".
    EXPECT_EQ(state.Section.view(), "colors");
    EXPECT_EQ(state.Key.view(), "Background");
    EXPECT_EQ(state.OriginalValue.view(), "192 192 192");
    EXPECT_EQ(state.NewValue.view(), "192 192 192");
    EXPECT_EQ(Text(IDC_ORIGINAL), "");
    EXPECT_EQ(Text(IDC_NEWVALUE), "");
    EXPECT_EQ(Entries(IDC_SECTIONS), sections);
    for (int id = IDB_FILE_HELP; id <= IDB_SAVE; ++id) {
        EXPECT_FALSE(Enabled(id)) << id;
    }
    for (int id : {IDC_SECTIONS, IDC_KEYS, IDC_NEWVALUE}) {
        EXPECT_FALSE(Enabled(id)) << id;
    }
    // Browsing has to stay possible while editing is off, or the user could not choose another
    // file.
    for (int id : {IDB_EXIT, IDB_CONFIGURE, IDB_HELP, IDB_DRIVE_RESET, IDB_DIR_REFRESH,
                   IDB_FILE_REFRESH, IDC_DRIVES, IDC_DIRS, IDC_FILES}) {
        EXPECT_TRUE(Enabled(id)) << id;
    }
}

// A key that is listed is a key: an empty value ("load=" of WIN.INI) can be given one.
TEST_F(EnablingTest, AnEmptyValueCanBeEdited) {
    ASSERT_TRUE(ChooseSection("Current"));
    ASSERT_TRUE(ChooseKey("empty"));
    EXPECT_EQ(Text(IDC_NEWVALUE), "");
    EXPECT_TRUE(Enabled(IDC_NEWVALUE));
    for (int id : {IDB_PASTE, IDB_RESTORE, IDB_SAVE}) {
        EXPECT_TRUE(Enabled(id)) << id;
    }
    EXPECT_TRUE(Enabled(IDB_KEY_DELETE));
}

TEST_F(EnablingTest, AFileDeletedOutsideDisablesTheValueButtons) {
    std::filesystem::remove(HostPath("C:\\WINDOWS\\CONTROL.INI"));
    // Called directly, so the check does not wait for the window to notice the deletion by itself.
    Window().UpdateValueButtons();
    for (int id : {IDB_PASTE, IDB_RESTORE, IDB_SAVE}) {
        EXPECT_FALSE(Enabled(id)) << id;
    }
    EXPECT_EQ(Text(IDC_NEWVALUE), "192 192 192");
}

TEST_F(EnablingTest, UpdateValueButtonsShowsNewValueOverWhatWasTyped) {
    TypeNewValue("typed");
    // The typed text lives only in the edit control. The call puts the state's NewValue back over
    // it and leaves the control unmodified.
    Window().UpdateValueButtons();
    EXPECT_EQ(Text(IDC_NEWVALUE), "192 192 192");
    EXPECT_FALSE(Window().NewValueEdit().isModified());
}

TEST_F(EnablingTest, ListNotificationsOtherThanSelectionChangeDoNothing) {
    app::MainWindow& w = Window();
    // SelectEntry moves the list without running the handler. The list now shows [Current] while
    // the state still says colors, so a code that wrongly ran the handler would be seen at once.
    w.List(IDC_SECTIONS).SelectEntry("[Current]");
    for (int code : {0, 2, 7}) {
        w.Dispatch(IDC_SECTIONS, code);
        EXPECT_EQ(w.State().Section.view(), "colors") << code;
        EXPECT_EQ(Selected(IDC_KEYS), "Background") << code;
    }
    w.Dispatch(IDC_SECTIONS, app::ids::LIST_SELECTION_CHANGED);
    EXPECT_EQ(w.State().Section.view(), "Current");
    EXPECT_EQ(Selected(IDC_KEYS), "color schemes");
}

TEST_F(EnablingTest, OnlyTheUsersOwnSelectionRunsTheHandler) {
    app::MainWindow& w = StartWindow(true);
    w.List(IDC_SECTIONS).SelectIndex(1);  // from the program: nothing follows
    EXPECT_EQ(w.State().Section.view(), "colors");
    // Back to the first of the two sections. From index 1, the last entry, Key_Down would have
    // nowhere to go and no choice would be made.
    w.List(IDC_SECTIONS).SelectIndex(0);

    w.List(IDC_SECTIONS).setFocus();
    QTest::keyClick(&w.List(IDC_SECTIONS), Qt::Key_Down);  // the user's choice
    EXPECT_EQ(w.State().Section.view(), "Current");
    EXPECT_EQ(Selected(IDC_KEYS), "color schemes");
}

}  // namespace
