// The open file changed by another program: the lists and the value as read again, the
// choices and a typed value kept where they still exist, a caution on the status line.
#include "editor/question_fixture.h"

namespace {

namespace ids = editor::ids;

// Each test opens CONTROL.INI, changes, replaces or renames it on disk without the editor's
// knowledge, and then calls FollowFileChange directly, so the outcome does not depend on when a
// change would be noticed. The results are read from the fake view's lists, texts and log and from
// the editor's state. An empty log stands for a refresh that put no question or message to the
// user.
constexpr std::string_view kChanged = "Caution: file changed by another program...";

class FollowTest : public QuestionTest {
  protected:
    void Change(std::string_view bytes) { prefix_.WriteFile(Host("CONTROL.INI"), bytes); }
};

TEST_F(FollowTest, ASectionAddedIsListedAndTheChoicesStay) {
    OpenControl();
    // Choose only moves the selection in the fake list; KeySelected then lets the editor act on
    // it. The key load is not the first one, so a refresh that fell back to the first would show.
    ASSERT_TRUE(Fake(ids::IDC_KEYS).Choose("load"));
    editor_.KeySelected();
    Change(std::string(kControl) + "[added]\r\nk=1\r\n");
    editor_.FollowFileChange();
    // [added] is last in the file but sorts first, which moves [boot] from index 0 to 1. The
    // choice therefore has to be found again by name, not by its old index.
    EXPECT_EQ(Fake(ids::IDC_SECTIONS).Entries(),
              (std::vector<std::string>{"[added]", "[boot]", "[desktop]"}));
    EXPECT_EQ(Fake(ids::IDC_SECTIONS).Selected(), "[boot]");
    EXPECT_EQ(Fake(ids::IDC_KEYS).Selected(), "load");
    EXPECT_EQ(view_.statusLeft, kChanged);
    EXPECT_EQ(view_.statusRight, "Lists and value read again.");
    EXPECT_EQ(view_.log, std::vector<std::string>{}) << "a refresh never asks";
}

TEST_F(FollowTest, AChangedValueIsReadAgainAndATypedOneKept) {
    for (const bool typed : {false, true}) {
        SCOPED_TRACE(typed ? "typed" : "untouched");
        OpenControl();
        if (typed) {
            view_.typed = "winfile.exe";
        }
        Change("[boot]\r\nshell=other.exe\r\nload=\r\n[desktop]\r\nx=1\r\n");
        editor_.FollowFileChange();
        EXPECT_EQ(view_.texts[ids::IDC_ORIGINAL], "other.exe");
        EXPECT_EQ(State().OriginalValue, "other.exe");
        if (typed) {
            // The fake view drops the typed text as soon as the new value field is set, so its
            // presence shows that the refresh left that field alone.
            EXPECT_EQ(view_.typed, "winfile.exe");
        } else {
            EXPECT_FALSE(view_.typed);
            EXPECT_EQ(view_.texts[ids::IDC_NEWVALUE], "other.exe");
        }
        EXPECT_TRUE(view_.enabled.contains(ids::IDB_SAVE));
        EXPECT_EQ(view_.statusLeft, kChanged);
    }
}

// A chosen key or section gone: the first is chosen, as after a deletion, and the status says
// so, and that a typed value went with it.
TEST_F(FollowTest, AChoiceGoneChoosesTheFirstAndSaysSo) {
    // Each case removes what was chosen, the key shell or the whole section [boot], and names the
    // first entry left. A typed value is present in both, so both messages end by saying it was
    // dropped.
    struct Case {
        const char* name;
        std::string_view after;
        const char* section;
        const char* key;
        const char* said;
    } cases[] = {
        {"key deleted", "[boot]\r\nload=\r\n[desktop]\r\nx=1\r\n", "[boot]", "load",
         "Key shell is gone; the first one is chosen. The typed value was dropped."},
        {"section deleted", "[desktop]\r\nx=1\r\n", "[desktop]", "x",
         "Section [boot] is gone; the first one is chosen. The typed value was dropped."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenControl();
        view_.typed = "winfile.exe";
        Change(c.after);
        editor_.FollowFileChange();
        EXPECT_EQ(Fake(ids::IDC_SECTIONS).Selected(), c.section);
        EXPECT_EQ(Fake(ids::IDC_KEYS).Selected(), c.key);
        EXPECT_FALSE(view_.typed);
        EXPECT_EQ(view_.statusLeft, kChanged);
        EXPECT_EQ(view_.statusRight, c.said);
        EXPECT_EQ(Disk(), c.after) << "a refresh never writes";
    }
}

// The second of two sections of the same name is found again as the second.
TEST_F(FollowTest, TheSecondOfTwoEqualSectionsStaysChosen) {
    OpenControl("[a]\r\nk=1\r\n[a]\r\nk=2\r\n");
    // Chosen by index because a search by name would stop at the first [a].
    Fake(ids::IDC_SECTIONS).SelectIndex(1);
    Change("[a]\r\nk=1\r\n[a]\r\nk=2\r\n[b]\r\n");
    editor_.FollowFileChange();
    // The index is compared because both entries read [a], and the text could not tell them apart.
    EXPECT_EQ(Fake(ids::IDC_SECTIONS).Selection(), 1);
}

TEST_F(FollowTest, AFileGoneIsClearedFromTheFileDown) {
    OpenControl();
    view_.typed = "winfile.exe";
    // The new name ends in .TXT, so the pattern *.INI no longer finds the file and the file list
    // comes out empty.
    std::filesystem::rename(Host("CONTROL.INI"), Host("MOVED.TXT"));
    editor_.FollowFileChange();
    // The path falls back from the file to the pattern for its directory, and with no file open
    // there is nothing left to follow.
    EXPECT_EQ(State().FullPath, "C:\\WINDOWS\\*.INI");
    EXPECT_FALSE(editor_.FollowsFile());
    EXPECT_EQ(Fake(ids::IDC_SECTIONS).Count(), 0);
    EXPECT_EQ(Fake(ids::IDC_KEYS).Count(), 0);
    EXPECT_EQ(Fake(ids::IDC_FILES).Entries(), std::vector<std::string>{});
    EXPECT_FALSE(view_.enabled.contains(ids::IDC_NEWVALUE));
    EXPECT_FALSE(view_.typed);
    EXPECT_EQ(view_.statusLeft, "Caution: file deleted or renamed by another program...");
    EXPECT_EQ(view_.statusRight, "CONTROL.INI is no longer there. The typed value was dropped.");
    EXPECT_EQ(view_.log, std::vector<std::string>{});
}

}  // namespace
