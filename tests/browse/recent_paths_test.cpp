// The four recent paths and the File menu, from the settings file through the window's
// choices.
#include <array>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include <QAction>
#include <QCoreApplication>
#include <QEvent>

#include <gtest/gtest.h>

#include "app/command_ids.h"
#include "app/main_window.h"
#include "browse_fixture.h"

using namespace app::ids;
namespace fs = std::filesystem;

namespace {

// Checks how opening a file moves its path to the first of the four slots and how the File menu is
// rebuilt from them. StartWith writes the files and the settings and then starts the window, so
// the slots begin as the settings file gives them. A file is then opened from the file list or by
// a menu command, and Slots() and FileMenuItems() are compared with what is expected. A file that
// cannot be opened must leave the slots, the menu and the loaded file as they were. Closing the
// window promotes the loaded file as well.
const std::string kA = "C:\\WINDOWS\\A.INI";
const std::string kB = "C:\\WINDOWS\\B.INI";
const std::string kC = "C:\\WINDOWS\\C.INI";
const std::string kD = "C:\\WINDOWS\\D.INI";
const std::string kE = "C:\\WINDOWS\\E.INI";

// Works on a copy and changes A to Z only, by adding 32 ('A' is 65, 'a' is 97); other characters
// stay as they are.
std::string Lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c + 32);
        }
    }
    return text;
}

}  // namespace

class RecentPathsTest : public BrowseTest {
  protected:
    // A.INI to E.INI in the Windows directory, each with a section named after it.
    void WriteFiles() {
        // The letter in the section name shows which file was really loaded, not just which path
        // is displayed.
        for (const char name : {'A', 'B', 'C', 'D', 'E'}) {
            WriteDosFile(std::string("C:\\WINDOWS\\") + name + ".INI",
                         std::string("[") + name + "]\r\nkey=" + name + "\r\n");
        }
    }

    void StartWith(const std::array<std::string, 4>& stored) {
        WriteFiles();
        // Some tests close the window without preparing an answer, and an unexpected dialog fails
        // a test, so the exit question is switched off.
        std::vector<std::string> lines{"Confirm Exit=0"};
        for (std::size_t k = 0; k < stored.size(); ++k) {
            // The setting names count from 1, the array from 0. An empty slot still gets its line,
            // so gaps reach the window as gaps.
            lines.push_back("Last Path " + std::to_string(k + 1) + "=" + stored[k]);
        }
        WriteSettings(lines);
        StartWindow();
    }

    // The menu the slots should give: each non-empty slot in lower case with its own
    // command, a separator when there is one, then Exit.
    static std::vector<std::string> MenuOf(const std::array<std::string, 4>& paths) {
        std::vector<std::string> items;
        for (std::size_t k = 0; k < paths.size(); ++k) {
            if (!paths[k].empty()) {
                // The command comes from the slot, not from the place in the menu: {kA, "", "",
                // kD} gives 191 and 194.
                items.push_back(Lower(paths[k]) + "=" + std::to_string(CM_RECENT_1 + k));
            }
        }
        if (!items.empty()) {
            items.emplace_back("-");
        }
        items.emplace_back("E&xit=100");
        return items;
    }
};

struct PromotionCase {
    const char* name;
    std::array<std::string, 4> stored;  // as the settings file holds them
    std::string chosenFile;             // chosen in IDC_FILES, or
    // Counts from 1 and is read only when chosenFile is empty; the other cases put 0 here.
    int menuSlot;                       // chosen from the File menu
    std::array<std::string, 4> after;
};

void PrintTo(const PromotionCase& c, std::ostream* os) {
    *os << c.name;
}

class PromotionTest : public RecentPathsTest,
                      public ::testing::WithParamInterface<PromotionCase> {};

TEST_P(PromotionTest, MovesThePathAndRebuildsTheMenu) {
    const PromotionCase& c = GetParam();
    StartWith(c.stored);
    std::string opened;
    if (!c.chosenFile.empty()) {
        ASSERT_TRUE(ChooseFile(c.chosenFile));
        opened = "C:\\WINDOWS\\" + c.chosenFile;
    } else {
        Press(CM_RECENT_1 + c.menuSlot - 1);
        // This is compared with FullPath as it stands, so the menu cases must store their path in
        // upper case.
        opened = c.stored[static_cast<std::size_t>(c.menuSlot - 1)];
    }
    EXPECT_EQ(Slots(), c.after);
    EXPECT_EQ(FileMenuItems(), MenuOf(c.after));
    // The file is open either way.
    EXPECT_EQ(FullPath(), opened);
    const std::string name = opened.substr(opened.rfind('\\') + 1);
    EXPECT_EQ(Entries(IDC_SECTIONS), std::vector<std::string>{"[" + name.substr(0, 1) + "]"});
    EXPECT_EQ(Text(IDC_PATH), opened);
    EXPECT_TRUE(answers.Shown().empty());
}

// A new path pushes slot 4 out before gaps are closed: with {"", kA, "", kB}, C.INI gives {kC, "",
// kA, ""} and then {kC, kA, "", ""}, so kB is lost although slots were free. For the stored
// duplicate, slot 3 is the one moved to the front while slots 1 and 2 slide down, so {kA, kB, kA,
// kC} becomes {kA, kA, kB, kC}.
INSTANTIATE_TEST_SUITE_P(
    Table, PromotionTest,
    ::testing::Values(
        PromotionCase{"EmptyList", {"", "", "", ""}, "A.INI", 0, {kA, "", "", ""}},
        PromotionCase{"AlreadyFirst", {kA, kB, kC, kD}, "A.INI", 0, {kA, kB, kC, kD}},
        PromotionCase{"FromSlot2", {kA, kB, kC, kD}, "B.INI", 0, {kB, kA, kC, kD}},
        PromotionCase{"FromSlot3", {kA, kB, kC, kD}, "C.INI", 0, {kC, kA, kB, kD}},
        PromotionCase{"FromSlot4", {kA, kB, kC, kD}, "D.INI", 0, {kD, kA, kB, kC}},
        PromotionCase{"NewPathDropsTheLast", {kC, kA, kB, kD}, "E.INI", 0, {kE, kC, kA, kB}},
        PromotionCase{"MenuSlot4", {kA, kB, kC, kD}, "", 4, {kD, kA, kB, kC}},
        PromotionCase{"MenuSlot1", {kA, kB, kC, kD}, "", 1, {kA, kB, kC, kD}},
        PromotionCase{"MenuSlotAfterAGap", {kA, "", kC, ""}, "", 3, {kC, kA, "", ""}},
        PromotionCase{"GapClosedWithoutMoving", {kA, "", "", kD}, "A.INI", 0, {kA, kD, "", ""}},
        PromotionCase{"GapsStillLoseTheLastSlot", {"", kA, "", kB}, "C.INI", 0, {kC, kA, "", ""}},
        PromotionCase{
            "LowerCaseMatchesUpperCase", {Lower(kB), kA, "", ""}, "B.INI", 0, {kB, kA, "", ""}},
        // Stored twice by hand: the higher slot counts and the other copy stays.
        PromotionCase{"DuplicateInSlots1And3", {kA, kB, kA, kC}, "A.INI", 0, {kA, kA, kB, kC}}),
    [](const ::testing::TestParamInfo<PromotionCase>& param) { return param.param.name; });

TEST_F(RecentPathsTest, StartShowsStoredSlotsWithGapsInUpperCase) {
    StartWith({Lower(kA), "", "", kD});
    EXPECT_EQ(FileMenuItems(),
              (std::vector<std::string>{"c:\\windows\\a.ini=191", "c:\\windows\\d.ini=194", "-",
                                        "E&xit=100"}));
    // Reading the settings raises the case but does not close gaps; that waits for a promotion.
    EXPECT_EQ(Slots(), (std::array<std::string, 4>{kA, "", "", kD}));
}

TEST_F(RecentPathsTest, AnEmptyListShowsOnlyExit) {
    StartWith({"", "", "", ""});
    EXPECT_EQ(FileMenuItems(), (std::vector<std::string>{"E&xit=100"}));
}

TEST_F(RecentPathsTest, AnAmpersandInAPathIsShownAsItself) {
    WriteDosFile("C:\\R&D\\X.INI", "[x]\r\nk=v\r\n");
    StartWith({"C:\\R&D\\X.INI", "", "", ""});
    // Place 2 is the first path, below the restore item and its separator. Qt takes a single & in
    // an action's text as a shortcut mark, so the one in the path must be doubled.
    EXPECT_EQ(Window().FileMenu().actions().at(2)->text().toStdString(), "c:\\r&&d\\x.ini");
}

TEST_F(RecentPathsTest, AMissingRecentFileIsReportedAndKept) {
    const std::string gone = "C:\\WINDOWS\\GONE.INI";
    StartWith({kA, gone, "", ""});
    ASSERT_TRUE(ChooseFile("B.INI"));
    const auto before = Slots();
    const auto menuBefore = FileMenuItems();

    answers.Answer(1);
    Press(CM_RECENT_1 + 2);  // GONE.INI, now in slot 3
    ASSERT_EQ(answers.Shown().size(), 1u);
    EXPECT_EQ(TitleLine(answers.Shown()[0]), "Target .INI Path Error");
    EXPECT_EQ(Slots(), before);
    EXPECT_EQ(FileMenuItems(), menuBefore);
    EXPECT_EQ(FullPath(), kB);
    // The selected key is kept too, so the failed choice has not unloaded or reloaded B.INI on the
    // way.
    EXPECT_EQ(Window().State().Key.str(), "key");
}

TEST_F(RecentPathsTest, ARelativePathTypedIntoTheSettingsIsNoRecentFile) {
    // A.INI exists in the directory the browser starts in, but the slot names no drive.
    StartWith({kB, "A.INI", "", ""});
    answers.Answer(1);
    Press(CM_RECENT_1 + 1);
    ASSERT_EQ(answers.Shown().size(), 1u);
    EXPECT_EQ(TitleLine(answers.Shown()[0]), "Target .INI Path Error");
    EXPECT_EQ(Slots(), (std::array<std::string, 4>{kB, "A.INI", "", ""}));
    EXPECT_EQ(FullPath(), "C:\\WINDOWS\\WIN.INI");
}

TEST_F(RecentPathsTest, ChoosingTheMenuItemItselfRebuildsTheMenuUnderIt) {
    StartWith({kA, kB, kC, ""});
    QAction* item = nullptr;
    for (QAction* action : Window().FileMenu().actions()) {
        if (action->data().toInt() == CM_RECENT_1 + 2) {
            item = action;
        }
    }
    ASSERT_NE(item, nullptr);
    item->trigger();
    // The rebuild may dispose of the very action being triggered. Deferred deletions normally wait
    // for the event loop, so they are carried out here, and item must not be used after this line.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    EXPECT_EQ(Slots(), (std::array<std::string, 4>{kC, kA, kB, ""}));
    EXPECT_EQ(FileMenuItems(), MenuOf(Slots()));
    EXPECT_EQ(FullPath(), kC);
}

TEST_F(RecentPathsTest, OpeningAFileInARootMakesTheRootCurrent) {
    WriteDosFile("C:\\ROOT.INI", "[r]\r\nk=root\r\n");
    StartWith({kA, "C:\\ROOT.INI", "", ""});
    Press(CM_RECENT_1 + 1);

    EXPECT_EQ(FullPath(), "C:\\ROOT.INI");
    EXPECT_EQ(Window().State().FileName.str(), "ROOT.INI");
    EXPECT_EQ(Selected(IDC_DRIVES), "[-c-]");
    EXPECT_EQ(Entries(IDC_DIRS), (std::vector<std::string>{"[WINDOWS]"}));
    EXPECT_EQ(Selected(IDC_FILES), "ROOT.INI");
    EXPECT_EQ(Text(IDC_PATH), "C:\\ROOT.INI");
    EXPECT_EQ(Text(IDC_ORIGINAL), "root");
    EXPECT_EQ(Slots()[0], "C:\\ROOT.INI");
}

TEST_F(RecentPathsTest, OpeningAFileOnAnotherDriveSelectsThatDrive) {
    const fs::path d = Prefix().AddDrive('D');
    Prefix().WriteFile(d / "APPS" / "TOOL.INI", "[t]\r\nk=v\r\n");
    StartWith({"D:\\APPS\\TOOL.INI", "", "", ""});
    Press(CM_RECENT_1);

    EXPECT_EQ(Selected(IDC_DRIVES), "[-d-]");
    EXPECT_EQ(Entries(IDC_DIRS), (std::vector<std::string>{"[..]"}));
    EXPECT_EQ(Selected(IDC_FILES), "TOOL.INI");
    EXPECT_EQ(Text(IDC_ORIGINAL), "v");
}

TEST_F(RecentPathsTest, AHiddenFileIsLoadedThoughTheListCannotShowIt) {
    WriteDosFile("C:\\WINDOWS\\.HIDDEN.INI", "[h]\r\nk=hidden\r\n");
    StartWith({kA, "C:\\WINDOWS\\.HIDDEN.INI", "", ""});
    Press(CM_RECENT_1 + 1);

    EXPECT_EQ(FullPath(), "C:\\WINDOWS\\.HIDDEN.INI");
    // No entry matches the dotted name, so the selection stays on the first file and the panel on
    // the pattern; FullPath and the sections are what tell that the hidden file is loaded.
    EXPECT_EQ(SelectedIndex(IDC_FILES), 0);
    EXPECT_EQ(Text(IDC_PATH), "C:\\WINDOWS\\*.INI");
    EXPECT_EQ(Entries(IDC_SECTIONS), (std::vector<std::string>{"[h]"}));
    EXPECT_EQ(Text(IDC_ORIGINAL), "hidden");
}

TEST_F(RecentPathsTest, ClosingWithOnlyADirectoryPatternShownKeepsTheList) {
    StartWith({kA, kB, "", ""});
    // Choosing the current drive goes to its root and leaves a pattern in FullPath. Closing
    // promotes a loaded file, and a pattern must not take a slot from one.
    ASSERT_TRUE(ChooseDrive('C'));
    ASSERT_EQ(FullPath(), "C:\\*.INI");
    ASSERT_TRUE(Window().close());

    const auto settings = ReadSettings();
    ASSERT_TRUE(settings.has_value());
    EXPECT_NE(settings->find("Last Path 1=" + kA + "\r\n"), std::string::npos);
    EXPECT_NE(settings->find("Last Path 2=" + kB + "\r\n"), std::string::npos);
    EXPECT_NE(settings->find("Last Path 3=\r\n"), std::string::npos);
}

TEST_F(RecentPathsTest, ClosingAfterARefreshStillPromotesTheLoadedFile) {
    StartWith({kA, "", "", kD});
    Press(CM_RECENT_1);  // opened, nothing moved: the gap stays
    ASSERT_EQ(Slots(), (std::array<std::string, 4>{kA, "", "", kD}));
    Press(IDB_FILE_REFRESH);
    ASSERT_EQ(Text(IDC_PATH), "C:\\WINDOWS\\*.INI");
    ASSERT_TRUE(Window().close());
    // Opening slot 1 from the menu left the gap in place; closing promotes kA, which is already
    // first, and moves kD up from slot 4 to slot 2.
    EXPECT_EQ(Slots(), (std::array<std::string, 4>{kA, kD, "", ""}));
}

// A path longer than a DOS path could be is held whole in its slot and opens from the menu,
// which shows it shortened so that it stays on the screen.
TEST_F(RecentPathsTest, ADeepPathIsHeldWholeAndShownShortened) {
    // This makes 3 + 70 + 1 + 70 + 1 + 70 + 1 + 8 = 224 characters. Only the menu text loses the
    // middle directory; command 191 leads back to slot 1, so the path that is opened is the whole
    // one.
    const std::string deep = "C:\\" + std::string(70, 'A') + "\\" + std::string(70, 'B') + "\\" +
                             std::string(70, 'C') + "\\DEEP.INI";
    WriteDosFile(deep, "[deep]\r\nkey=v\r\n");
    StartWith({deep, kA, "", ""});
    const std::string shown = "c:\\" + Lower(std::string(70, 'A')) + "\\...\\" +
                              Lower(std::string(70, 'C')) + "\\deep.ini";
    EXPECT_EQ(FileMenuItems(),
              (std::vector<std::string>{shown + "=191", Lower(kA) + "=192", "-", "E&xit=100"}));
    Press(CM_RECENT_1);
    EXPECT_EQ(FullPath(), deep);
    EXPECT_EQ(Entries(IDC_SECTIONS), std::vector<std::string>{"[deep]"});
    EXPECT_EQ(Slots()[0], deep);
    EXPECT_TRUE(answers.Shown().empty());
}
