// The section list, the key list and the value, in the real window on real files.
#include <algorithm>
#include <string>
#include <vector>

#include <QApplication>
#include <QDialog>

#include <gtest/gtest.h>

#include "app/command_ids.h"
#include "app/drop_down_list.h"
#include "app/main_window.h"
#include "browse_fixture.h"
#include "platform/ini/line_limit.h"
#include "profile/key_list.h"
#include "profile/section_scanner.h"
#include "support/profile_fixture.h"
#include "ui/status_bar.h"

using namespace app::ids;

namespace {

// Sections stand out of order (windows, desktop, boot), and so do the keys of [boot]. A sorted
// section list and a key list in file order can thus be told apart from their opposites. Two keys,
// load and network.drv, have empty values on purpose.
const char* const kControlIni =
    "[windows]\r\nload=\r\nrun=calc.exe\r\n"
    "[desktop]\r\nPattern=(None)\r\n"
    "[boot]\r\nshell=progman.exe\r\nnetwork.drv=\r\nmouse.drv=mouse.drv\r\n";

}  // namespace

class SectionDisplayTest : public BrowseTest {
  protected:
    // The file must be on disk before the window lists the directory and the name is chosen.
    // ASSERT_TRUE only leaves this helper: when the choice fails, the failure is recorded, but the
    // calling test goes on with its own checks.
    void Open(const std::string& name, const std::string& text) {
        WriteDosFile("C:\\WINDOWS\\" + name, text);
        StartWindow();
        Press(IDB_FILE_REFRESH);
        ASSERT_TRUE(ChooseFile(name));
    }

    // Each message names the control id, because all failures of the loop come from the same line.
    // EXPECT rather than ASSERT lets one call report several wrong controls.
    void ExpectEnabled(std::initializer_list<int> controls, bool enabled) {
        for (const int id : controls) {
            EXPECT_EQ(Enabled(id), enabled) << "control " << id;
        }
    }
};

TEST_F(SectionDisplayTest, SectionsSortedFirstKeyOfTheFirstSectionShown) {
    Open("CONTROL.INI", kControlIni);

    // The list shows names with their brackets, while State().Section holds the bare name. That is
    // why "[boot]" and "boot" are both expected below.
    EXPECT_EQ(Entries(IDC_SECTIONS),
              (std::vector<std::string>{"[boot]", "[desktop]", "[windows]"}));
    EXPECT_EQ(Selected(IDC_SECTIONS), "[boot]");
    EXPECT_EQ(Window().State().Section.str(), "boot");
    EXPECT_EQ(Entries(IDC_KEYS), (std::vector<std::string>{"shell", "network.drv", "mouse.drv"}));
    EXPECT_EQ(Selected(IDC_KEYS), "shell");
    EXPECT_EQ(Window().State().Key.str(), "shell");
    EXPECT_EQ(Text(IDC_ORIGINAL), "progman.exe");
    // The edit field starts as a copy of the original value, so saving at once would write the
    // same text.
    EXPECT_EQ(Text(IDC_NEWVALUE), "progman.exe");
    ExpectEnabled({IDC_SECTIONS, IDB_SECTION_DELETE, IDB_SECTION_NEW, IDB_KEY_NEW, IDC_KEYS,
                   IDB_KEY_DELETE, IDC_NEWVALUE, IDB_PASTE, IDB_RESTORE, IDB_SAVE},
                  true);
    EXPECT_EQ(StatusLeft(), "Ready...");
    EXPECT_EQ(StatusRight(), "Please continue.");
    // A null override cursor means that whatever cursor was set while loading has been taken off
    // again.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(SectionDisplayTest, AnotherKeyReloadsOnlyTheValue) {
    Open("CONTROL.INI", kControlIni);

    ASSERT_TRUE(ChooseKey("network.drv"));  // an empty value, which can be given one
    EXPECT_EQ(Text(IDC_ORIGINAL), "");
    EXPECT_EQ(Text(IDC_NEWVALUE), "");
    ExpectEnabled({IDC_NEWVALUE, IDB_PASTE, IDB_RESTORE, IDB_SAVE}, true);
    EXPECT_EQ(Selected(IDC_SECTIONS), "[boot]");
    EXPECT_EQ(Window().State().Section.str(), "boot");
    EXPECT_EQ(Entries(IDC_KEYS).size(), 3u);

    ASSERT_TRUE(ChooseKey("mouse.drv"));
    EXPECT_EQ(Text(IDC_ORIGINAL), "mouse.drv");
    ExpectEnabled({IDC_NEWVALUE, IDB_SAVE}, true);
}

TEST_F(SectionDisplayTest, AnotherSectionListsItsKeysInFileOrder) {
    Open("CONTROL.INI", kControlIni);
    ASSERT_TRUE(ChooseSection("windows"));
    EXPECT_EQ(Window().State().Section.str(), "windows");
    EXPECT_EQ(Entries(IDC_KEYS), (std::vector<std::string>{"load", "run"}));
    EXPECT_EQ(Window().State().Key.str(), "load");
    // "load=" is a key with an empty value, not a missing key, so its field stays open for typing.
    EXPECT_EQ(Text(IDC_ORIGINAL), "");
    EXPECT_TRUE(Enabled(IDC_NEWVALUE));
}

TEST_F(SectionDisplayTest, ListNotificationsOtherThanASelectionDoNothing) {
    Open("CONTROL.INI", kControlIni);
    for (const int list : {IDC_DRIVES, IDC_DIRS, IDC_FILES, IDC_SECTIONS, IDC_KEYS}) {
        // The selection is moved to the last entry first, so a handler that took any notification
        // for a selection would load [windows] or mouse.drv. The checks below expect boot and
        // shell still.
        Window().List(list).SelectIndex(Window().List(list).Count() - 1);
        Window().Dispatch(list, 3);  // e.g. the list dropping down
    }
    EXPECT_EQ(FullPath(), "C:\\WINDOWS\\CONTROL.INI");
    EXPECT_EQ(Window().State().Section.str(), "boot");
    EXPECT_EQ(Window().State().Key.str(), "shell");
    EXPECT_EQ(Text(IDC_ORIGINAL), "progman.exe");
}

// Repeats 0123456789 up to the wanted size: Digits(12) is "012345678901", and Digits(0) is empty.
// A shorter result is a prefix of a longer one, so a cut Digits(kMax + 10) must equal
// Digits(kMax).
std::string Digits(std::size_t size) {
    std::string text;
    for (std::size_t i = 0; text.size() < size; ++i) {
        text += static_cast<char>('0' + i % 10);
    }
    return text;
}

// Past the 255 characters fields once held: names and values up to the line limit are whole.
TEST_F(SectionDisplayTest, LongNamesAndValuesAreShownWhole) {
    const std::string value = Digits(400);
    // One letter and 299 digits make 300 characters, past 255 like the 400 of the value. Key and
    // section differ in their first letter, so one shown in place of the other would fail.
    const std::string key = "k" + Digits(299);
    const std::string section = "s" + Digits(299);
    // The value of "full" is exactly as long as the limit, so its whole line is five characters
    // longer. The limit is thus checked against the value itself and not against the line with its
    // key and "=".
    Open("LONG.INI", "[" + section + "]\r\n" + key + "=" + value +
                         "\r\nfull=" + Digits(platform::ini::kMaxLineLength) + "\r\n");
    EXPECT_EQ(Window().State().Section.str(), section);
    EXPECT_EQ(Selected(IDC_KEYS), key);
    EXPECT_EQ(Window().State().Key.str(), key);
    EXPECT_EQ(Text(IDC_ORIGINAL), value);
    EXPECT_EQ(Text(IDC_NEWVALUE), value);
    EXPECT_EQ(Window().State().OriginalValue.str(), value);
    ExpectEnabled({IDC_NEWVALUE, IDB_PASTE, IDB_RESTORE, IDB_SAVE, IDB_KEY_DELETE}, true);

    ASSERT_TRUE(ChooseKey("full"));
    EXPECT_EQ(Text(IDC_NEWVALUE), Digits(platform::ini::kMaxLineLength));
    ExpectEnabled({IDC_NEWVALUE, IDB_SAVE}, true);
}

// A name or value past the line limit is shown cut, with a caution, and nothing can write the
// cut text back: the value controls stay disabled, and the cut name cannot be deleted.
TEST_F(SectionDisplayTest, APastTheLimitEntryIsShownCutAndCannotBeWritten) {
    constexpr std::size_t kMax = platform::ini::kMaxLineLength;
    // Ten characters over the limit, so the cut text is a plain prefix that substr(0, kMax) can
    // give.
    const std::string longValue = Digits(kMax + 10);
    const std::string longKey = Digits(kMax + 10);
    Open("OVER.INI", "[s]\r\nover=" + longValue + "\r\n" + longKey + "=v\r\nok=1\r\n");
    // "over" is the first key of the only section, so the cut value is already on show when the
    // file opens, without any choice in the key list.
    ASSERT_EQ(Selected(IDC_KEYS), "over");
    EXPECT_EQ(Text(IDC_ORIGINAL), longValue.substr(0, kMax));
    EXPECT_EQ(Text(IDC_NEWVALUE), longValue.substr(0, kMax));
    EXPECT_EQ(StatusLeft(), "Caution: entry longer than 65536 characters...");
    ExpectEnabled({IDC_NEWVALUE, IDB_PASTE, IDB_RESTORE, IDB_SAVE}, false);
    EXPECT_TRUE(Enabled(IDB_KEY_DELETE));  // the name is whole, so the key can go
    // The bytes are kept from before either press of Save, and both later reads are compared with
    // them.
    const auto before = ReadDosFile("C:\\WINDOWS\\OVER.INI");
    Press(IDB_SAVE);
    EXPECT_EQ(ReadDosFile("C:\\WINDOWS\\OVER.INI"), before);

    // The list shows the long name cut, as the field would hold it.
    EXPECT_EQ(Window().List(IDC_KEYS).itemText(1).toStdString(), longKey.substr(0, kMax));
    Window().List(IDC_KEYS).SelectIndex(1);
    // Moving the selection alone does not load a value. The window acts on the notification, so it
    // has to be sent by hand after SelectIndex.
    Window().Dispatch(IDC_KEYS, app::ids::LIST_SELECTION_CHANGED);
    EXPECT_EQ(Text(IDC_ORIGINAL), "");
    EXPECT_EQ(StatusLeft(), "Caution: entry longer than 65536 characters...");
    ExpectEnabled({IDC_NEWVALUE, IDB_PASTE, IDB_RESTORE, IDB_SAVE, IDB_KEY_DELETE}, false);
    // The state holds no key at all rather than the cut name, which could otherwise be taken for
    // the name of a different, shorter key.
    EXPECT_TRUE(Window().State().Key.empty());
    Press(IDB_SAVE);  // even asked directly, nothing is written under the cut name
    EXPECT_EQ(ReadDosFile("C:\\WINDOWS\\OVER.INI"), before);

    // An ordinary key after a cut one must clear the caution and open every control again, so
    // nothing of the cut entry lingers in the window.
    ASSERT_TRUE(ChooseKey("ok"));
    EXPECT_EQ(Text(IDC_ORIGINAL), "1");
    EXPECT_EQ(StatusLeft(), "Ready...");
    ExpectEnabled({IDC_NEWVALUE, IDB_PASTE, IDB_RESTORE, IDB_SAVE, IDB_KEY_DELETE}, true);
    EXPECT_TRUE(answers.Shown().empty());
}

TEST_F(SectionDisplayTest, AFileWithoutSectionsIsReportedWithTheCursorAndStatusBack) {
    bool cursorBack = false;
    std::string statusDuring;
    // Runs while the message box is up, the only time when cursor and status can be seen as the
    // user sees them then. cursorBack starts as false, so the test also fails if no box ever
    // appears.
    answers.Answer([&](QDialog&) {
        cursorBack = QApplication::overrideCursor() == nullptr;
        statusDuring = StatusLeft();
        return 1;
    });
    // Each line nearly makes a section but does not: a key without a header, a header after a tab,
    // one in a comment, and one with an empty name. A single one taken as a section would fill the
    // list and bring up no message.
    Open("NOTINI.INI", "; no header here\r\nkey=value\r\n\t[tabbed]\r\n;[old]\r\n[]\r\n");

    ASSERT_EQ(answers.Shown().size(), 1u);
    EXPECT_EQ(TitleLine(answers.Shown()[0]), "Target .INI Format Error");
    EXPECT_TRUE(cursorBack);
    EXPECT_EQ(statusDuring, "Ready...");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(StatusLeft(), "Ready...");
    EXPECT_TRUE(Entries(IDC_SECTIONS).empty());
    EXPECT_TRUE(Entries(IDC_KEYS).empty());
    EXPECT_EQ(SelectedIndex(IDC_SECTIONS), -1);
    // With no section at all even the buttons for a new section and a new key are off, unlike in a
    // section that merely has no keys.
    ExpectEnabled({IDC_SECTIONS, IDB_SECTION_DELETE, IDB_SECTION_NEW, IDB_KEY_NEW, IDC_KEYS,
                   IDB_KEY_DELETE, IDC_NEWVALUE, IDB_SAVE},
                  false);
    EXPECT_TRUE(Window().State().Key.empty());
    EXPECT_TRUE(Window().State().OriginalValue.empty());
    EXPECT_TRUE(Window().State().NewValue.empty());
}

TEST_F(SectionDisplayTest, ASectionWithoutKeysEmptiesTheKey) {
    // [a] comes last in the file but first in the sorted list, so the section without keys is the
    // one shown on opening.
    Open("PART.INI", "[b]\r\nx=1\r\n[a]\r\n");
    EXPECT_EQ(Selected(IDC_SECTIONS), "[a]");
    EXPECT_TRUE(Entries(IDC_KEYS).empty());
    ExpectEnabled({IDC_SECTIONS, IDB_SECTION_DELETE, IDB_SECTION_NEW, IDB_KEY_NEW}, true);
    ExpectEnabled({IDC_KEYS, IDB_KEY_DELETE, IDC_NEWVALUE, IDB_SAVE}, false);

    ASSERT_TRUE(ChooseSection("b"));
    EXPECT_EQ(Window().State().Key.str(), "x");
    // Going back from [b] shows that the key "x" is really cleared. On opening, the key could be
    // empty just because none had been set yet.
    ASSERT_TRUE(ChooseSection("a"));
    EXPECT_TRUE(Window().State().Key.empty());
    EXPECT_EQ(Text(IDC_ORIGINAL), "");
    ExpectEnabled({IDC_KEYS, IDB_KEY_DELETE}, false);
    EXPECT_TRUE(answers.Shown().empty());
}

TEST_F(SectionDisplayTest, ListingADirectoryPatternLeavesTheControlsAsTheyAre) {
    // A normal load first leaves the controls enabled, so "as they are" can be seen below as
    // enabled controls beside empty lists.
    Open("CONTROL.INI", kControlIni);
    // The path is put into the state directly and ListSections called by hand, which gives it a
    // pattern in place of a file name. The odd status text set in between shows that the call
    // itself brings "Ready..." back.
    Window().State().FullPath = "C:\\WINDOWS\\*.INI";
    Window().Status().ShowStatus(ui::STATUS_PROCESSING, "something");
    Window().ListSections();

    EXPECT_TRUE(Entries(IDC_SECTIONS).empty());
    EXPECT_TRUE(Entries(IDC_KEYS).empty());
    ExpectEnabled({IDC_SECTIONS, IDB_SECTION_DELETE, IDB_SECTION_NEW, IDB_KEY_NEW}, true);
    EXPECT_EQ(StatusLeft(), "Ready...");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // A pattern has no sections either, yet it must not bring up the format error that a file
    // without sections does.
    EXPECT_TRUE(answers.Shown().empty());
}

// A Wine prefix keeps its Windows directory as drive_c/windows with lower-case files; WIN.INI
// is still the file the WIN.INI functions read.
class WinIniDisplayTest : public BrowseTest {
  protected:
    WinIniDisplayTest() : BrowseTest(TempPrefix::Options{"windows", true}) {}
};

TEST_F(WinIniDisplayTest, WinIniInAWinePrefix) {
    // Written through the host path with its lower-case name, while the window is asked for
    // WIN.INI and must report the upper-case DOS path.
    Prefix().WriteFile(Prefix().WindowsDir() / "win.ini",
                       "[windows]\r\nload=\r\n[Desktop]\r\nWallpaper=x.bmp\r\n");
    StartWindow();
    ASSERT_TRUE(ChooseFile("WIN.INI"));

    EXPECT_EQ(FullPath(), "C:\\WINDOWS\\WIN.INI");
    EXPECT_EQ(Entries(IDC_SECTIONS), (std::vector<std::string>{"[Desktop]", "[windows]"}));
    // [Desktop] stands second in the file but sorts first, so its key is the one loaded.
    EXPECT_EQ(Window().State().Key.str(), "Wallpaper");
    EXPECT_EQ(Text(IDC_ORIGINAL), "x.bmp");
    EXPECT_EQ(StatusLeft(), "Caution: Windows WIN.INI file loaded...");
}

// The lists come from one pass over the file, but must hold exactly what the scanner's
// GetSection(1..n) added one by one and the profile functions' key-name list give.
TEST_F(SectionDisplayTest, ListsMatchTheScannerAndKeyListLoops) {
    std::string text =
        "[Zeta]\r\nb=1\r\na=2\r\n"
        "   [386Enh]\r\n32BitDiskAccess=off\r\n"
        "[fonts] ; comment\r\nArial=arial.fot\r\n"
        "[a] x [b]\r\ninner=1\r\n"
        "][\r\n;[old]\r\n\t[tabbed]\r\nkey=[value]\r\n"
        "[Boot]\r\nshell=progman.exe\r\n; shell=commented\r\nShell=duplicate\r\n"
        "[boot]\r\nsecond=header\r\n"
        "[" +
        std::string(platform::ini::kMaxLineLength, 'x') + "]\r\n";  // its "]" comes too late
    // A long key list, more than the first buffer size of the key list holds.
    text += "[Many]\r\n";
    for (int i = 0; i < 300; ++i) {
        // 37 and 300 have no common factor, so (i * 37) % 300 takes each value from 0 to 299 once.
        // The names are all different and out of order: i = 8 gives Key1296 and i = 9 gives
        // Key1033.
        text += "Key" + std::to_string(1000 + (i * 37) % 300) + "=" + std::to_string(i) + "\r\n";
    }
    text += "[empty]\r\n";
    Open("MIXED.INI", text);
    const std::string path = "C:\\WINDOWS\\MIXED.INI";

    // The expected entries go through the same list class as the window's, so both are ordered by
    // the same rule and can be compared index by index. Section numbers start at 1.
    app::DropDownList expected;
    for (int i = 1; i <= profile::CountSections(path); ++i) {
        expected.Add(profile::GetSection(path, i));
    }
    // The fixed count keeps the comparison from passing on two lists that are empty or short in
    // the same way.
    ASSERT_EQ(expected.Count(), 8);
    std::size_t longest = 0;
    ASSERT_EQ(Window().List(IDC_SECTIONS).Count(), expected.Count());
    for (int i = 0; i < expected.Count(); ++i) {
        EXPECT_EQ(Window().List(IDC_SECTIONS).Entry(i), expected.Entry(i)) << "entry " << i;
    }

    for (int i = 0; i < expected.Count(); ++i) {
        Window().List(IDC_SECTIONS).SelectIndex(i);
        Window().Dispatch(IDC_SECTIONS, app::ids::LIST_SELECTION_CHANGED);
        std::string section(expected.Entry(i));
        // Takes off the brackets: "[Zeta]" has 6 characters, and substr(1, 4) leaves "Zeta", the
        // form that the key list wants.
        section = section.substr(1, section.size() - 2);

        const std::vector<std::string> keys = KeyListNames(path, section);
        EXPECT_EQ(Entries(IDC_KEYS), keys) << "section " << section;
        longest = std::max(longest, keys.size());
    }
    // Proves that the 300 keys of [Many] were really compared. If both sides had stopped at the
    // same smaller size, the loop above would still pass.
    EXPECT_EQ(longest, 300u);
    EXPECT_TRUE(answers.Shown().empty());
}
