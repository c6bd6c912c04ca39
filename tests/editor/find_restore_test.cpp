// Find in the open file and in the directory, and the restore from the backup with its undo.
#include "editor/history_fixture.h"

namespace {

// The name Ports heads two sections in different case, and COM9 under the second has "Ports" in
// its value. A search that read the second section would stop at COM9 on its way from Colors to
// Desktop, so the cases below can tell whether it is passed over.
constexpr std::string_view kFile =
    "[Ports]\r\nCOM1=9600,n,8,1\r\nLPT1=printer\r\n"
    "[Colors]\r\nback=Port blue\r\nport=8\r\n"
    "[PORTS]\r\nCOM9=hidden by the first [Ports]\r\n"
    "[Desktop]\r\nWallpaper=ports.bmp\r\nPort=second of its name\r\n";

struct FindCase {
    const char* name;
    std::string_view header, key;  // chosen first ("" key: the first of the section)
    const char* pattern;
    int presses;  // Find, then Find Next this many times less one
    const char* section;
    // The key expected to be chosen at the end; `key` above is where the search starts.
    const char* key_;
    // The exact left status, with the pattern as typed: "BLUE" is expected although the file has
    // "blue".
    const char* status;
};

// googletest finds this by argument-dependent lookup when it prints a case; without it a report
// would show the raw bytes of the struct.
void PrintTo(const FindCase& c, std::ostream* os) {
    *os << c.name;
}

// The first press may land on the chosen entry itself: from port in Colors, Find stops at port by
// its name, and Find Next passes COM9 and stops at Wallpaper by its value ports.bmp. From Port in
// Desktop no "com1" follows, so the search goes on at the top and the status says so.
const FindCase kFinds[] = {
    // From the chosen entry on: the chosen key itself holds "9600".
    {"ValueOfTheChosenKey", "[Ports]", "COM1", "9600", 1, "Ports", "COM1", "Found: 9600"},
    {"ValueInAnotherSection", "[Ports]", "COM1", "BLUE", 1, "Colors", "back", "Found: BLUE"},
    {"KeyNameAnyCase", "[Ports]", "COM1", "lpt", 1, "Ports", "LPT1", "Found: lpt"},
    // "port" is in back's value, then port's name, then the section Desktop's value and key.
    {"NextGoesOnInFileOrder", "[Colors]", "back", "port", 2, "Colors", "port", "Found: port"},
    {"TheSecondPortsSectionIsNeverFound", "[Colors]", "port", "port", 2, "Desktop", "Wallpaper",
     "Found: port"},
    // A section's hit chooses the section, and with it its first key.
    {"ASectionNameIsAHit", "[Colors]", "back", "desk", 1, "Desktop", "Wallpaper", "Found: desk"},
    {"WrapsToTheTop", "[Desktop]", "Port", "com1", 1, "Ports", "COM1",
     "Found from the top of the file: com1"},
    {"NothingFound", "[Ports]", "LPT1", "xyzzy", 1, "Ports", "LPT1", "Not found: xyzzy"},
};

// HistoryFixture already derives from testing::Test, so the parameter comes through
// WithParamInterface; TestWithParam would bring in a second Test base.
class FindTest : public HistoryFixture, public ::testing::WithParamInterface<FindCase> {};

TEST_P(FindTest, ChoosesTheHit) {
    const FindCase& c = GetParam();
    Open("CONTROL.INI", kFile);
    Choose(c.header, c.key);
    // One request is queued however many presses follow, so Find Next has to reuse the pattern.
    // The flag is false for the open file and true for a search of the directory.
    view_.finds.push_back({c.pattern, false});
    editor_.Find();
    // Starts at 1 because Find was the first press: two presses make one FindNext.
    for (int i = 1; i < c.presses; ++i) {
        editor_.FindNext();
    }
    EXPECT_EQ(Section(), c.section);
    EXPECT_EQ(Key(), c.key_);
    EXPECT_EQ(view_.statusLeft, c.status);
    EXPECT_EQ(Disk("CONTROL.INI"), kFile);
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, FindTest, ::testing::ValuesIn(kFinds),
                         [](const auto& param) { return std::string(param.param.name); });

using FindCommandTest = HistoryFixture;

TEST_F(FindCommandTest, TheValueOfTheHitIsShown) {
    Open("CONTROL.INI", kFile);
    view_.finds.push_back({"blue", false});
    editor_.Find();
    // The state's value and the text put into the edit are checked separately, as both must follow
    // the hit.
    EXPECT_EQ(Value(), "Port blue");
    EXPECT_EQ(view_.texts[editor::ids::IDC_NEWVALUE], "Port blue");
}

TEST_F(FindCommandTest, AMoveToAHitAsksAboutATypedValueFirst) {
    settings::Settings.ConfirmOnDiscard = 1;
    Open("CONTROL.INI", kFile);
    Choose("[Ports]", "COM1");
    view_.typed = "typed";
    view_.answers.push_back(editor::Answer::Cancel);
    view_.finds.push_back({"blue", false});
    // Cancel leaves COM1 chosen and the typed text pending, yet the pattern is kept: FindNext
    // below gets no second request and still reaches "blue". As the text is still pending, that
    // move asks about COM1 again.
    editor_.Find();
    EXPECT_EQ(view_.Questions(), std::vector<std::string>{"save changed value? COM1"});
    EXPECT_EQ(Key(), "COM1");

    view_.answers.push_back(editor::Answer::No);  // dropped: the move goes on
    editor_.FindNext();
    EXPECT_EQ(view_.Questions(),
              (std::vector<std::string>{"save changed value? COM1", "save changed value? COM1"}));
    EXPECT_EQ(Section(), "Colors");
    EXPECT_EQ(Key(), "back");
    EXPECT_EQ(Disk("CONTROL.INI"), kFile);
}

TEST_F(FindCommandTest, FindNextWithoutAFindAsks) {
    Open("CONTROL.INI", kFile);
    EXPECT_FALSE(editor_.CanFindNext());
    view_.finds.push_back({"wallpaper", false});
    // With no pattern to repeat, FindNext takes the queued request just as Find would, and the
    // pattern can be repeated afterwards.
    editor_.FindNext();
    EXPECT_EQ(Key(), "Wallpaper");
    EXPECT_TRUE(editor_.CanFindNext());
}

TEST_F(FindCommandTest, TheDirectorySearchListsEveryFilesHitsAndOpensTheChosenOne) {
    Put("A.INI", "[one]\r\nname=Blue sky\r\n");
    // The second [BLUE] is never read, so neither it nor its key is a hit.
    Put("B.INI", "[blue]\r\nx=1\r\n[two]\r\nshade=navy BLUE\r\n[BLUE]\r\ny=blue again\r\n");
    Put("C.INI", "[none]\r\nk=v\r\n");
    Open("A.INI", "[one]\r\nname=Blue sky\r\n");
    view_.finds.push_back({"blue", true});
    // An index into the list of hits, counted from 0: 2 is the key shade in B.INI.
    view_.choices.push_back(std::size_t{2});
    editor_.Find();

    ASSERT_EQ(view_.hitLists.size(), 1u);
    const auto& hits = view_.hitLists[0];
    // An assertion that ends the test, because the indexing below would run past a shorter list.
    ASSERT_EQ(hits.size(), 3u);
    EXPECT_EQ(hits[0].file, "A.INI");
    EXPECT_EQ(hits[0].section, "one");
    EXPECT_EQ(hits[0].key, "name");
    EXPECT_EQ(hits[0].value, "Blue sky");
    EXPECT_EQ(hits[1].file, "B.INI");
    EXPECT_EQ(hits[1].section, "blue");
    // A hit on a section's name carries an empty key, which tells it from a hit on an entry.
    EXPECT_EQ(hits[1].key, "");
    EXPECT_EQ(hits[2].file, "B.INI");
    EXPECT_EQ(hits[2].key, "shade");
    EXPECT_EQ(hits[2].value, "navy BLUE");

    EXPECT_EQ(editor_.State().FileName.str(), "B.INI");
    EXPECT_EQ(Section(), "two");
    EXPECT_EQ(Key(), "shade");
    EXPECT_EQ(Value(), "navy BLUE");
}

TEST_F(FindCommandTest, ACancelledListMovesNowhere) {
    Put("B.INI", "[blue]\r\nx=1\r\n");
    Open("A.INI", "[one]\r\nname=sky\r\n");
    view_.finds.push_back({"blue", true});
    view_.choices.push_back(std::nullopt);
    editor_.Find();
    // The list did come up, so it is the cancelled choice, and not a search without hits, that
    // leaves A.INI open.
    ASSERT_EQ(view_.hitLists.size(), 1u);
    EXPECT_EQ(editor_.State().FileName.str(), "A.INI");
}

// Against kNow this text has one difference of each sort: COM1 changed, New missing, Old added and
// the section Gone added.
constexpr std::string_view kBackup = "[Ports]\r\nCOM1=9600\r\nOld=1\r\n[Gone]\r\nk=v\r\n";
constexpr std::string_view kNow = "[Ports]\r\nCOM1=2400\r\nNew=2\r\n";

using RestoreTest = HistoryFixture;

TEST_F(RestoreTest, ShowsTheDifferencesFirstAndNoWritesNothing) {
    Open("CONTROL.INI", kNow);
    EXPECT_FALSE(editor_.CanRestoreFromBackup());
    Put("CONTROL.BAK", kBackup);
    ASSERT_TRUE(editor_.CanRestoreFromBackup());
    settings::Settings.BackupExtension = 2;  // DOC: no such backup
    EXPECT_FALSE(editor_.CanRestoreFromBackup());
    settings::Settings.BackupExtension = 1;

    editor_.RestoreFromBackup();  // No
    ASSERT_EQ(view_.previews.size(), 1u);
    const editor::RestorePreview& p = view_.previews[0];
    EXPECT_EQ(p.fileName, "CONTROL.INI");
    EXPECT_EQ(p.backupName, "CONTROL.BAK");
    // The differences read from the file to the backup: "~" is changed, "-" is only in the file
    // and would go, "+" is only in the backup and would come.
    EXPECT_EQ(p.entries,
              (std::vector<std::string>{"~ [Ports]", "    ~ COM1=2400  ->  9600", "    - New=2",
                                        "    + Old=1", "+ [Gone]", "    + k=v"}));
    EXPECT_EQ(p.lines, (std::vector<std::string>{"@ line 2", "- COM1=2400", "- New=2",
                                                 "+ COM1=9600", "+ Old=1", "+ [Gone]", "+ k=v"}));
    EXPECT_EQ(Disk("CONTROL.INI"), kNow);
}

TEST_F(RestoreTest, YesWritesTheBackupsBytesAndTheRestoreCanBeUndone) {
    Open("CONTROL.INI", kNow);
    Put("CONTROL.BAK", kBackup);
    settings::Settings.BackupFiles = 1;  // no copy over the backup being restored
    view_.restoreAnswers.push_back(editor::Answer::Yes);
    editor_.RestoreFromBackup();
    EXPECT_EQ(Disk("CONTROL.INI"), kBackup);
    EXPECT_EQ(Disk("CONTROL.BAK"), kBackup);
    EXPECT_EQ(view_.statusLeft, "Restored from CONTROL.BAK.");
    // The window must follow the disk: the value shown is the one COM1 has in the backup, not the
    // 2400 read at the open.
    EXPECT_EQ(Value(), "9600");

    settings::Settings.BackupFiles = 0;
    ASSERT_TRUE(editor_.CanUndo());
    editor_.Undo();
    EXPECT_EQ(Disk("CONTROL.INI"), kNow);
    EXPECT_EQ(view_.statusLeft, "Undone: the restore from the backup.");
    editor_.Redo();
    EXPECT_EQ(Disk("CONTROL.INI"), kBackup);
}

TEST_F(RestoreTest, ABackupLikeTheFileIsSaidSo) {
    Open("CONTROL.INI", kNow);
    Put("CONTROL.BAK", kNow);
    editor_.RestoreFromBackup();
    // With equal bytes there is nothing to decide, so no preview is shown and the status alone
    // gives the outcome.
    EXPECT_TRUE(view_.previews.empty());
    EXPECT_EQ(view_.statusLeft, "The backup holds the same text as the file.");
}

}  // namespace
