// Moving through drives, directories and files in the real window.
#include <filesystem>

#include <QDialog>
#include <QFont>
#include <QFontMetrics>

#include <gtest/gtest.h>

#include "app/command_ids.h"
#include "app/main_window.h"
#include "browse_fixture.h"
#include "platform/dos/dos_fs.h"
#include "settings/program_settings.h"

using namespace app::ids;
namespace fs = std::filesystem;

namespace {

// Makes choices of drives, directories and files in the real window and checks that the lists, the
// path panel, the stored full path and the enabled controls fit together afterwards. The panel and
// FullPath are separate: choosing a file sets both, while a refresh returns the panel to the
// directory pattern and keeps the loaded path. Files written or removed after the window has read
// a directory serve to test lists that have gone stale. The path display tests measure text in the
// window's own fonts, so there the window comes up before the files are written.
const std::string kSections = "[a]\r\nk=v\r\n";

}  // namespace

class NavigationTest : public BrowseTest {};

TEST_F(NavigationTest, StartShowsTheWindowsDirectoryWithoutLoadingAFile) {
    WriteDosFile("C:\\WINDOWS\\control.ini", kSections);
    WriteDosFile("C:\\WINDOWS\\SYSTEM.INI", kSections);
    WriteDosFile("C:\\WINDOWS\\NOTES.TXT", "x");
    // Neither this file nor NOTES.TXT nor Sub\X.INI may reach the file list: the name starts with
    // a dot, the extension is wrong, or the file lies one level down. X.INI also puts Sub on the
    // disk, so that the directory list has an entry.
    WriteDosFile("C:\\WINDOWS\\.HIDDEN.INI", kSections);
    WriteDosFile("C:\\WINDOWS\\Sub\\X.INI", kSections);
    StartWindow();

    EXPECT_EQ(Selected(IDC_DRIVES), "[-c-]");
    EXPECT_EQ(Entries(IDC_DIRS), (std::vector<std::string>{"[..]", "[Sub]"}));
    EXPECT_EQ(Selected(IDC_DIRS), "[..]");
    // QUINTL.INI is the settings file the set-up has just written.
    EXPECT_EQ(Entries(IDC_FILES),
              (std::vector<std::string>{"control.ini", "QUINTL.INI", "SYSTEM.INI"}));
    // The first file is selected, not loaded.
    EXPECT_EQ(SelectedIndex(IDC_FILES), 0);
    EXPECT_TRUE(Entries(IDC_SECTIONS).empty());
    EXPECT_FALSE(Enabled(IDC_SECTIONS));
    EXPECT_EQ(Text(IDC_PATH), "C:\\WINDOWS\\*.INI");
    // FullPath already names WIN.INI although nothing is loaded and the test wrote no such file,
    // so it cannot serve as a sign that a file is open.
    EXPECT_EQ(FullPath(), "C:\\WINDOWS\\WIN.INI");
    EXPECT_EQ(Window().State().FileName.str(), "WIN.INI");
    EXPECT_EQ(platform::dos::GetCurrentDir(), "C:\\WINDOWS");
}

TEST_F(NavigationTest, ChoosingAFileLoadsItUnderItsUpperCasePath) {
    WriteDosFile("C:\\WINDOWS\\control.ini", "[boot]\r\nshell=progman.exe\r\n");
    StartWindow();
    ASSERT_TRUE(ChooseFile("control.ini"));

    // The path is raised to upper case while the disk holds control.ini, so loading must find the
    // file without regard to case; the section and value below show that it did.
    EXPECT_EQ(FullPath(), "C:\\WINDOWS\\CONTROL.INI");
    EXPECT_EQ(Window().State().FileName.str(), "CONTROL.INI");
    EXPECT_EQ(Text(IDC_PATH), "C:\\WINDOWS\\CONTROL.INI");
    EXPECT_EQ(Entries(IDC_SECTIONS), (std::vector<std::string>{"[boot]"}));
    EXPECT_EQ(Text(IDC_ORIGINAL), "progman.exe");
    EXPECT_EQ(Slots()[0], "C:\\WINDOWS\\CONTROL.INI");
    EXPECT_EQ(StatusLeft(), "Ready...");
}

TEST_F(NavigationTest, SystemFilesShowTheirCaution) {
    WriteDosFile("C:\\WINDOWS\\SYSTEM.INI", kSections);
    WriteDosFile("C:\\WINDOWS\\WIN.INI", kSections);
    StartWindow();
    ASSERT_TRUE(ChooseFile("SYSTEM.INI"));
    EXPECT_EQ(StatusLeft(), "Caution: Windows SYSTEM.INI file loaded...");
    ASSERT_TRUE(ChooseFile("WIN.INI"));
    EXPECT_EQ(StatusLeft(), "Caution: Windows WIN.INI file loaded...");
    EXPECT_EQ(StatusRight(), "Exercise care when editing.");
}

TEST_F(NavigationTest, DirectoriesDownAndUpToTheRoot) {
    WriteDosFile("C:\\WINDOWS\\Sub\\inner.ini", kSections);
    WriteDosFile("C:\\TOP.INI", kSections);
    StartWindow();

    ASSERT_TRUE(ChooseDirectory("Sub"));
    EXPECT_EQ(FullPath(), "C:\\WINDOWS\\SUB\\*.INI");
    EXPECT_EQ(Text(IDC_PATH), "C:\\WINDOWS\\SUB\\*.INI");
    EXPECT_EQ(Entries(IDC_FILES), (std::vector<std::string>{"inner.ini"}));
    EXPECT_EQ(Entries(IDC_DIRS), (std::vector<std::string>{"[..]"}));

    ASSERT_TRUE(ChooseDirectory(".."));
    EXPECT_EQ(FullPath(), "C:\\WINDOWS\\*.INI");
    ASSERT_TRUE(ChooseDirectory(".."));
    // The root: one backslash, and no parent entry.
    EXPECT_EQ(FullPath(), "C:\\*.INI");
    EXPECT_EQ(Text(IDC_PATH), "C:\\*.INI");
    EXPECT_EQ(Entries(IDC_DIRS), (std::vector<std::string>{"[WINDOWS]"}));
    EXPECT_EQ(Entries(IDC_FILES), (std::vector<std::string>{"TOP.INI"}));

    // The root already ends in a backslash, so the chosen name must be joined to it without a
    // second one.
    ASSERT_TRUE(ChooseFile("TOP.INI"));
    EXPECT_EQ(FullPath(), "C:\\TOP.INI");
    EXPECT_EQ(Text(IDC_PATH), "C:\\TOP.INI");
}

TEST_F(NavigationTest, ADirectoryThatCannotBeEnteredLeavesTheCurrentOne) {
    WriteDosFile("C:\\WINDOWS\\A.INI", kSections);
    // GONE has to exist when the window reads the directory and vanish afterwards, so that the
    // choice falls on an entry the disk no longer backs.
    Prefix().MakeDir(HostPath("C:\\WINDOWS\\GONE"));
    StartWindow();
    ASSERT_TRUE(ChooseFile("A.INI"));
    fs::remove(HostPath("C:\\WINDOWS\\GONE"));

    ASSERT_TRUE(ChooseDirectory("GONE"));
    // The failed move still gives up the loaded file: the path turns from A.INI to the pattern,
    // the sections empty, and the directory list no longer holds GONE.
    EXPECT_EQ(FullPath(), "C:\\WINDOWS\\*.INI");
    EXPECT_EQ(Text(IDC_PATH), "C:\\WINDOWS\\*.INI");
    EXPECT_EQ(Entries(IDC_DIRS), (std::vector<std::string>{"[..]"}));
    EXPECT_EQ(Entries(IDC_FILES), (std::vector<std::string>{"A.INI", "QUINTL.INI"}));
    EXPECT_TRUE(Entries(IDC_SECTIONS).empty());
    EXPECT_FALSE(Enabled(IDB_SECTION_NEW));
}

TEST_F(NavigationTest, AFileGoneBeforeItIsChosenShowsNothingAndReportsNothing) {
    WriteDosFile("C:\\WINDOWS\\GONE.INI", kSections);
    StartWindow();
    fs::remove(HostPath("C:\\WINDOWS\\GONE.INI"));

    ASSERT_TRUE(ChooseFile("GONE.INI"));
    // The path and file name move to the chosen file even though nothing could be loaded. The
    // recent-paths menu behaves otherwise: there a missing file brings up a dialog and leaves the
    // path alone.
    EXPECT_EQ(FullPath(), "C:\\WINDOWS\\GONE.INI");
    EXPECT_EQ(Window().State().FileName.str(), "GONE.INI");
    EXPECT_TRUE(Entries(IDC_SECTIONS).empty());
    EXPECT_TRUE(Entries(IDC_KEYS).empty());
    EXPECT_FALSE(Enabled(IDC_SECTIONS));
    EXPECT_FALSE(Enabled(IDB_KEY_NEW));
    EXPECT_EQ(Text(IDC_ORIGINAL), "");
    EXPECT_EQ(Slots()[0], "");  // never promoted
    EXPECT_TRUE(answers.Shown().empty());
}

TEST_F(NavigationTest, ChoosingADriveLandsInItsRoot) {
    const fs::path d = Prefix().AddDrive('D');
    Prefix().WriteFile(d / "DATA.INI", kSections);
    Prefix().MakeDir(d / "APPS");
    WriteDosFile("C:\\WINDOWS\\A.INI", kSections);
    StartWindow();
    ASSERT_TRUE(ChooseFile("A.INI"));

    ASSERT_TRUE(ChooseDrive('D'));
    EXPECT_EQ(FullPath(), "D:\\*.INI");
    EXPECT_EQ(Text(IDC_PATH), "D:\\*.INI");
    EXPECT_EQ(Entries(IDC_DIRS), (std::vector<std::string>{"[APPS]"}));
    EXPECT_EQ(Entries(IDC_FILES), (std::vector<std::string>{"DATA.INI"}));
    EXPECT_TRUE(Entries(IDC_SECTIONS).empty());
    EXPECT_FALSE(Enabled(IDC_SECTIONS));
    EXPECT_FALSE(Enabled(IDC_KEYS));
    EXPECT_TRUE(Window().State().Key.empty());
    // The current DOS directory must follow the lists, or a relative name would still be looked up
    // on C.
    EXPECT_EQ(platform::dos::GetCurrentDir(), "D:\\");
}

TEST_F(NavigationTest, CancelledDiskQuestionKeepsEverythingButTheDriveList) {
    Prefix().AddDrive('A', Prefix().Root() / "no-disk");
    WriteDosFile("C:\\WINDOWS\\A.INI", kSections);
    StartWindow();
    ASSERT_TRUE(ChooseFile("A.INI"));
    const std::vector<std::string> files = Entries(IDC_FILES);

    answers.Answer(1).Answer(2);  // retry once, then cancel
    ASSERT_TRUE(ChooseDrive('A'));
    // The answers are used up in order, one for each dialog: the retry finds no disk and asks
    // again, and the cancel ends it, which makes two.
    ASSERT_EQ(answers.Shown().size(), 2u);
    for (const auto& shown : answers.Shown()) {
        EXPECT_EQ(TitleLine(shown), "Disk Access Error");
    }
    // After the cancel the drive list stands on A while the current drive is still C, so its
    // selection must not be taken for the current drive.
    EXPECT_EQ(Selected(IDC_DRIVES), "[-a-]");
    EXPECT_EQ(Entries(IDC_FILES), files);
    EXPECT_EQ(FullPath(), "C:\\WINDOWS\\A.INI");
    EXPECT_EQ(Entries(IDC_SECTIONS), (std::vector<std::string>{"[a]"}));
    EXPECT_EQ(platform::dos::GetCurrentDrive(), 'C');
    EXPECT_EQ(platform::dos::GetCurrentDir(), "C:\\WINDOWS");

    // The reset brings the drive list back to the current drive and goes to its root.
    Press(IDB_DRIVE_RESET);
    EXPECT_EQ(Selected(IDC_DRIVES), "[-c-]");
    EXPECT_EQ(FullPath(), "C:\\*.INI");
    EXPECT_EQ(Text(IDC_PATH), "C:\\*.INI");
    EXPECT_EQ(Entries(IDC_DIRS), (std::vector<std::string>{"[WINDOWS]"}));
    EXPECT_TRUE(Entries(IDC_SECTIONS).empty());
    EXPECT_FALSE(Enabled(IDB_SECTION_DELETE));
    EXPECT_EQ(answers.Shown().size(), 2u);
}

TEST_F(NavigationTest, RetryFindsTheDiskPutIn) {
    const fs::path floppy = Prefix().Root() / "floppy";
    Prefix().AddDrive('A', floppy);
    StartWindow();

    // The function runs while the dialog is up, so the disk gets its file after the first attempt
    // has failed and before the returned 1 starts the retry.
    answers.Answer([&](QDialog&) {
        Prefix().WriteFile(floppy / "SETUP.INI", kSections);
        return 1;
    });
    ASSERT_TRUE(ChooseDrive('A'));
    EXPECT_EQ(answers.Shown().size(), 1u);
    EXPECT_EQ(FullPath(), "A:\\*.INI");
    EXPECT_EQ(Entries(IDC_FILES), (std::vector<std::string>{"SETUP.INI"}));
}

TEST_F(NavigationTest, RefreshShowsTheDirectoryAgainButKeepsTheLoadedPath) {
    WriteDosFile("C:\\WINDOWS\\A.INI", "[a]\r\nk=v\r\n");
    StartWindow();
    ASSERT_TRUE(ChooseFile("A.INI"));
    ASSERT_TRUE(Enabled(IDB_SAVE));
    // The file and the directory are added after the window has read both lists, so each can
    // appear only once its own list is refreshed.
    WriteDosFile("C:\\WINDOWS\\B.INI", kSections);
    Prefix().MakeDir(HostPath("C:\\WINDOWS\\NEWDIR"));

    Press(IDB_FILE_REFRESH);
    EXPECT_EQ(Entries(IDC_FILES), (std::vector<std::string>{"A.INI", "B.INI", "QUINTL.INI"}));
    EXPECT_EQ(Entries(IDC_DIRS), (std::vector<std::string>{"[..]"}));  // not re-read
    EXPECT_EQ(SelectedIndex(IDC_FILES), 0);
    EXPECT_TRUE(Entries(IDC_SECTIONS).empty());
    EXPECT_FALSE(Enabled(IDC_SECTIONS));
    EXPECT_FALSE(Enabled(IDB_SAVE));
    EXPECT_FALSE(Enabled(IDC_NEWVALUE));
    EXPECT_EQ(Text(IDC_PATH), "C:\\WINDOWS\\*.INI");
    // The panel falls back to the pattern but the loaded path is kept, and closing the window
    // later promotes that path among the recent ones.
    EXPECT_EQ(FullPath(), "C:\\WINDOWS\\A.INI");

    Press(IDB_DIR_REFRESH);
    EXPECT_EQ(Entries(IDC_DIRS), (std::vector<std::string>{"[..]", "[NEWDIR]"}));
    EXPECT_EQ(Text(IDC_PATH), "C:\\WINDOWS\\*.INI");
    EXPECT_EQ(FullPath(), "C:\\WINDOWS\\A.INI");
}

// The path panel: a path up to 340 pixels wide in the display font is shown whole, a wider
// one shortened. The file names are made to measure in the font the window uses.
class PathDisplayTest : public BrowseTest {
  protected:
    // Three directories give the shortening a middle one to leave out: B becomes dots, while A and
    // C stay.
    static constexpr const char* kDir = "C:\\A\\B\\C\\";

    // A name that makes kDir + name + ".INI" exactly `width` pixels wide in `font`.
    static std::string NameOfWidth(const QFont& font, int width) {
        const QFontMetrics metrics(font);
        // Tries up to 40 * 60 * 4 = 9600 names. Mixing characters of different widths lets the sum
        // hit one exact pixel width, which repeating a single letter could step over.
        for (int wide = 0; wide < 40; ++wide) {
            for (int narrow = 0; narrow < 60; ++narrow) {
                for (int digits = 0; digits < 4; ++digits) {
                    std::string name = std::string(static_cast<std::size_t>(wide), 'W') +
                                       std::string(static_cast<std::size_t>(narrow), 'I') +
                                       std::string(static_cast<std::size_t>(digits), '1');
                    const std::string path = kDir + name + ".INI";
                    if (path.size() <= 128 &&
                        metrics.horizontalAdvance(QString::fromStdString(path)) == width) {
                        return name;
                    }
                }
            }
        }
        // No mix gives the width in this font; callers must test for the empty name before they
        // build a path from it.
        return {};
    }

    const QFont& NormalFont() {
        // Window() brings the window up, so settings that should count at its start have to be
        // written before this is called.
        const QFont* font = Window().DisplayFont(1);
        EXPECT_NE(font, nullptr);
        return *font;
    }
};

TEST_F(PathDisplayTest, ExactlyTheWidthIsShownWholeOnePixelMoreIsShortened) {
    const std::string fits = NameOfWidth(NormalFont(), 340);
    const std::string wider = NameOfWidth(NormalFont(), 341);
    ASSERT_FALSE(fits.empty());
    ASSERT_FALSE(wider.empty());
    // Both names were measured in font 1; with another style in use the limit of 340 would fall
    // elsewhere and the names would no longer sit on either side of it.
    ASSERT_EQ(settings::Settings.FontStyle, 1);
    WriteDosFile(kDir + fits + ".INI", kSections);
    WriteDosFile(kDir + wider + ".INI", kSections);
    Press(IDB_FILE_REFRESH);  // the window started before the files were there

    ASSERT_TRUE(OpenFile(kDir + fits + ".INI"));
    EXPECT_EQ(Text(IDC_PATH), kDir + fits + ".INI");
    ASSERT_TRUE(ChooseFile(wider + ".INI"));
    EXPECT_EQ(Text(IDC_PATH), "C:\\A\\...\\C\\" + wider + ".INI");
    EXPECT_EQ(FullPath(), kDir + wider + ".INI");  // never shortened itself
}

TEST_F(PathDisplayTest, MeasuresInTheFontTheSettingsChoose) {
    WriteSettings({"Font Style=2"});
    // Exactly 340 in the normal font would be shown whole. The same text is wider in font 2, so
    // the shortened form can come only from measuring in the font that Font Style=2 selects.
    const std::string name = NameOfWidth(NormalFont(), 340);
    ASSERT_FALSE(name.empty());
    const QFont* bold = Window().DisplayFont(2);
    ASSERT_NE(bold, nullptr);
    ASSERT_GT(QFontMetrics(*bold).horizontalAdvance(QString::fromStdString(kDir + name + ".INI")),
              340);
    WriteDosFile(kDir + name + ".INI", kSections);

    ASSERT_TRUE(OpenFile(kDir + name + ".INI"));
    EXPECT_EQ(Text(IDC_PATH), "C:\\A\\...\\C\\" + name + ".INI");
}

// A directory can be entered while its own path fits the field, yet its pattern (six more
// characters) may not: it is treated as one that cannot be entered, so the display and
// FullPath never name a different directory than the lists show.
// Paths are held whole up to PATH_MAX: nothing deep in a tree is left out of a list, and a file
// 170 characters deep opens, is shown shortened and comes back from the recent-paths menu.
TEST_F(NavigationTest, AFileDeepInATreeIsListedAndOpens) {
    const std::string one(40, 'A');
    const std::string two(40, 'B');
    const std::string three(40, 'C');
    const std::string file = std::string(40, 'F') + ".INI";
    const std::string dir = "C:\\" + one + "\\" + two + "\\" + three;
    const std::string path = dir + "\\" + file;
    // The directory takes 3 + 40 + 1 + 40 + 1 + 40 = 125 characters, the backslash and the file
    // name 1 + 44 more.
    ASSERT_EQ(path.size(), 170u);
    WriteDosFile(path, kSections);
    StartWindow();
    ASSERT_TRUE(ChooseDirectory(".."));
    ASSERT_TRUE(ChooseDirectory(one));
    ASSERT_TRUE(ChooseDirectory(two));
    ASSERT_TRUE(ChooseDirectory(three));
    EXPECT_EQ(FullPath(), dir + "\\*.INI");
    EXPECT_EQ(Entries(IDC_FILES), (std::vector<std::string>{file}));

    ASSERT_TRUE(ChooseFile(file));
    EXPECT_EQ(FullPath(), path);
    EXPECT_EQ(Text(IDC_PATH), "C:\\" + one + "\\...\\" + three + "\\" + file);
    EXPECT_EQ(Entries(IDC_SECTIONS), (std::vector<std::string>{"[a]"}));
    EXPECT_EQ(Text(IDC_ORIGINAL), "v");
    EXPECT_EQ(settings::RecentPaths[0].view(), path);

    // Going up first leaves the file's directory, so the menu has to change the directory as well
    // as load the file.
    ASSERT_TRUE(ChooseDirectory(".."));
    Press(CM_RECENT_1);
    EXPECT_EQ(FullPath(), path);
    EXPECT_EQ(Text(IDC_ORIGINAL), "v");
    EXPECT_TRUE(answers.Shown().empty());
}
