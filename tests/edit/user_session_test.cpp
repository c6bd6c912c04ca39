// One session as a user works: start, find a file, change it three ways, close; then the file,
// its backup and the settings file on disk.
#include <QLineEdit>

#include "edit_fixture.h"
#include "ui/dialog_base.h"
#include "ui/text_codec.h"

namespace {

// Runs a whole session in one window and compares the complete file after each change, so an edit
// that disturbs a neighbouring line is caught. The steps build on each other: each expected text
// is the one before it with a single change, and the backup is compared with an earlier state of
// the same file. Answers to dialogs are queued before the button press that needs them.
constexpr std::string_view kApp = "C:\\APPS\\EDITOR\\MYAPP.INI";
constexpr std::string_view kAppBak = "C:\\APPS\\EDITOR\\MYAPP.BAK";

// The comment, the blank lines and the spaces in "Font = Courier" are there to show that edits
// leave the layout of other lines alone.
constexpr std::string_view kBefore =
    "; MyApp settings\n"
    "[Options]\n"
    "Color=red\n"
    "Font = Courier\n"
    "\n"
    "[Old]\n"
    "Legacy=1\n"
    "\n"
    "[Window]\n"
    "Max=0\n";

class UserSessionTest : public EditFixture {};

TEST_F(UserSessionTest, ChangeAddDeleteAndCloseLeaveExactlyTheseFiles) {
    WriteDosFile(kApp, kBefore);
    // This file is never opened in the session; the end of the test checks that it kept its
    // contents.
    WriteDosFile("C:\\APPS\\OTHER.INI", "[x]\ny=1\n");
    StartWindow(true);
    ASSERT_TRUE(OpenFile(kApp));
    EXPECT_EQ(Entries(app::ids::IDC_SECTIONS),
              (std::vector<std::string>{"[Old]", "[Options]", "[Window]"}));

    // Change a value: confirmed, backed up first.
    ASSERT_TRUE(ChooseSection("Options"));
    ASSERT_TRUE(ChooseKey("Color"));
    TypeNewValue("blue");
    Answers().Answer(1);
    Press(app::ids::IDB_SAVE);
    const std::string afterSave =
        "; MyApp settings\n[Options]\nColor=blue\nFont = Courier\n\n[Old]\nLegacy=1\n\n"
        "[Window]\nMax=0\n";
    EXPECT_EQ(File(kApp), afterSave);
    EXPECT_EQ(File(kAppBak), kBefore);

    // Add a key to the section.
    Answers().Answer([](QDialog& dialog) {
        // The function fills in the open dialog: 1005 takes the key name and 1006 the value, which
        // together give the line Size=12.
        auto* base = qobject_cast<ui::DialogBase*>(&dialog);
        qobject_cast<QLineEdit*>(base->Control(1005))->setText(QStringLiteral("Size"));
        qobject_cast<QLineEdit*>(base->Control(1006))->setText(QStringLiteral("12"));
        return 1;
    });
    Press(app::ids::IDB_KEY_NEW);
    // The new line belongs directly after the last key of [Options], before the blank line that
    // separates it from [Old].
    const std::string afterAdd =
        "; MyApp settings\n[Options]\nColor=blue\nFont = Courier\nSize=12\n\n[Old]\nLegacy=1\n\n"
        "[Window]\nMax=0\n";
    EXPECT_EQ(File(kApp), afterAdd);
    EXPECT_EQ(Selected(app::ids::IDC_KEYS), "Size");
    EXPECT_EQ(Text(app::ids::IDC_ORIGINAL), "12");

    // Delete a section, confirmed.
    ASSERT_TRUE(ChooseSection("Old"));
    Answers().Answer(1);
    Press(app::ids::IDB_SECTION_DELETE);
    // Only the header and its key line go. The blank lines before and after [Old] both stay, which
    // leaves two in a row before [Window].
    const std::string afterDelete =
        "; MyApp settings\n[Options]\nColor=blue\nFont = Courier\nSize=12\n\n\n[Window]\nMax=0\n";
    EXPECT_EQ(File(kApp), afterDelete);
    EXPECT_EQ(File(kAppBak), afterAdd) << "the backup holds the file as before the last change";
    // With [Old] gone, the choice falls to the first section left in the sorted list.
    EXPECT_EQ(Selected(app::ids::IDC_SECTIONS), "[Options]");

    // Close, confirmed.
    Answers().Answer(1);
    Press(app::ids::IDB_EXIT);
    EXPECT_FALSE(Window().isVisible());
    // The four are the save, new key, delete and close dialogs. They are counted from 0, so the
    // close question is number 3.
    ASSERT_EQ(DialogCount(), 4u);
    EXPECT_EQ(ShownText(3, 1001), "Are you sure you wish to close");

    EXPECT_EQ(File(kApp), afterDelete);
    EXPECT_EQ(File("C:\\APPS\\OTHER.INI"), "[x]\ny=1\n");
    const std::string settings = ReadSettings().value_or("<missing>");
    // The line ends on both sides make this match a whole line, not the beginning or end of a
    // longer one.
    EXPECT_NE(settings.find("\r\nLast Path 1=C:\\APPS\\EDITOR\\MYAPP.INI\r\n"), std::string::npos)
        << settings;
    for (const char* line : {"Confirm Exit=1", "Confirm Section Delete=1", "Confirm Entry Delete=1",
                             "Confirm Entry Save=1", "Backup Files=1", "Backup Extension=1",
                             "Font Style=1", "AutoLoad Context Help=0"}) {
        EXPECT_NE(settings.find(std::string("\r\n") + line + "\r\n"), std::string::npos) << line;
    }
}

}  // namespace
