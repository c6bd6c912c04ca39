// The question before a move drops a typed, unsaved value: every move that drops one, with
// each of the three answers.
#include <algorithm>
#include <ostream>

#include "editor/question_fixture.h"
#include "platform/dos/dos_fs.h"

namespace {

using editor::Answer;
namespace ids = editor::ids;

// The fixture's kControl with shell=winfile.exe in place of progman.exe: what the file holds once
// the typed value is saved.
constexpr std::string_view kSaved = "[boot]\r\nshell=winfile.exe\r\nload=\r\n[desktop]\r\nx=1\r\n";

// The ways to leave the key being edited: choosing in a list, opening a file by path, reading the
// lists anew, and adding a section.
enum class Move {
    Key,
    Section,
    File,
    Directory,
    Drive,
    RecentFile,
    HandOver,
    RefreshFiles,
    RefreshDirectories,
    ResetDrive,
    NewSection,
};

struct MoveCase {
    Move move;
    const char* name;
    int list;  // the list the user chose in, or 0
};

void PrintTo(const MoveCase& c, std::ostream* os) {
    *os << c.name;
}

// The tests below run once for each row, so a new move needs a row here, a case in Run and one in
// Moved.
const MoveCase kMoves[] = {
    {Move::Key, "Key", ids::IDC_KEYS},
    {Move::Section, "Section", ids::IDC_SECTIONS},
    {Move::File, "File", ids::IDC_FILES},
    {Move::Directory, "Directory", ids::IDC_DIRS},
    {Move::Drive, "Drive", ids::IDC_DRIVES},
    {Move::RecentFile, "RecentFile", 0},
    {Move::HandOver, "HandOver", 0},
    {Move::RefreshFiles, "RefreshFiles", 0},
    {Move::RefreshDirectories, "RefreshDirectories", 0},
    {Move::ResetDrive, "ResetDrive", 0},
    {Move::NewSection, "NewSection", 0},
};

// CONTROL.INI after the move, from `before` the move.
std::string After(std::string_view before, Move move) {
    // NewSection is the one move that writes to the file itself, and its section goes to the end.
    // The others leave the text as the answer to the question left it.
    return std::string(before) + (move == Move::NewSection ? "[added]\r\n" : "");
}

// Gives each move somewhere to go. Without a second file, directory and drive, a move that was
// made could not be told from one that was stopped.
class DropTest : public QuestionTest {
  protected:
    DropTest() {
        prefix_.WriteFile(Host("OTHER.INI"), "[o]\r\nk=1\r\n");
        prefix_.WriteFile(Host("SUB") / "A.INI", "[a]\r\nk=1\r\n");
        prefix_.WriteFile(prefix_.AddDrive('D') / "D.INI", "[d]\r\nk=1\r\n");
        // The second place in the array; Run opens it as number 2, as recent files are counted
        // from 1.
        settings::RecentPaths[1] = "C:\\WINDOWS\\OTHER.INI";
        // Answers the question for the new section's name, so that NewSection can run to its end.
        view_.typedSection = "added";
    }

    // Does what the window does when the user acts: the list's selection changes first, then the
    // editor is told. When the editor asks its question, the list already shows the new choice. A
    // failed ASSERT leaves this function alone, not the test that called it.
    void Run(Move move) {
        switch (move) {
            case Move::Key:
                ASSERT_TRUE(Fake(ids::IDC_KEYS).Choose("load"));
                editor_.KeySelected();
                break;
            case Move::Section:
                ASSERT_TRUE(Fake(ids::IDC_SECTIONS).Choose("[desktop]"));
                editor_.SectionSelected();
                break;
            case Move::File:
                ASSERT_TRUE(Fake(ids::IDC_FILES).Choose("OTHER.INI"));
                editor_.FileSelected();
                break;
            case Move::Directory:
                ASSERT_TRUE(Fake(ids::IDC_DIRS).Choose("[SUB]"));
                editor_.DirectorySelected();
                break;
            case Move::Drive:
                ASSERT_TRUE(Fake(ids::IDC_DRIVES).Choose("[-d-]"));
                editor_.DriveSelected();
                break;
            case Move::RecentFile:
                editor_.OpenRecentPath(2);
                break;
            case Move::HandOver:
                editor_.OpenNamedFile("C:\\WINDOWS\\OTHER.INI");
                break;
            case Move::RefreshFiles:
                editor_.RefreshFiles();
                break;
            case Move::RefreshDirectories:
                editor_.RefreshDirectories();
                break;
            case Move::ResetDrive:
                editor_.ResetDrive();
                break;
            case Move::NewSection:
                editor_.AddSection();
                break;
        }
    }

    // Whether the move was made: the browser or the file is where the move leads.
    bool Moved(Move move) {
        switch (move) {
            case Move::Key:
                return State().Key == "load";
            case Move::Section:
                return State().Section == "desktop";
            case Move::File:
            // Three ways to the same file, so one check serves them.
            case Move::RecentFile:
            case Move::HandOver:
                return State().FullPath == "C:\\WINDOWS\\OTHER.INI";
            case Move::Directory:
                // Choosing a directory changes the current directory, which is what shows the
                // move.
                return platform::dos::GetCurrentDir() == "C:\\WINDOWS\\SUB";
            case Move::Drive:
                // A change of drive opens no file; the path is then the pattern for the new drive.
                return State().FullPath == "D:\\*.INI";
            case Move::RefreshFiles:
            case Move::RefreshDirectories:
            case Move::ResetDrive:
                // These three lead to no new place. They let go of the open file, seen by the
                // new-value edit being no longer among the enabled controls.
                return !view_.enabled.contains(ids::IDC_NEWVALUE);
            case Move::NewSection:
                return Disk().find("[added]") != std::string::npos;
        }
        // Not reached for the listed moves; it gives the function a result on the path after the
        // switch.
        return false;
    }
};

class EveryDrop : public DropTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(EveryDrop, YesSavesThenMoves) {
    OpenControl();
    view_.typed = "winfile.exe";
    // One answer, for the question about the typed value.
    view_.answers = {Answer::Yes};
    Run(GetParam().move);
    // Stops the test before log[0] would read from an empty vector.
    ASSERT_FALSE(view_.log.empty());
    // The first entry alone is compared, as a move may add entries of its own after the question.
    EXPECT_EQ(view_.log[0], "save changed value? shell");
    EXPECT_TRUE(Moved(GetParam().move));
    // The save comes before the move, so a new section is added to the text that already has
    // winfile.exe.
    EXPECT_EQ(Disk(), After(kSaved, GetParam().move));
}

TEST_P(EveryDrop, NoDropsAndMoves) {
    OpenControl();
    view_.typed = "winfile.exe";
    view_.answers = {Answer::No};
    Run(GetParam().move);
    ASSERT_FALSE(view_.log.empty());
    EXPECT_EQ(view_.log[0], "save changed value? shell");
    EXPECT_TRUE(Moved(GetParam().move));
    // Built on kControl, not kSaved: the typed value never reached the file, even where the move
    // itself wrote to it.
    EXPECT_EQ(Disk(), After(kControl, GetParam().move));
}

TEST_P(EveryDrop, CancelKeepsTheValueAndTheChoice) {
    OpenControl();
    // The state before the move, to compare with afterwards. The lists' selections are needed as
    // well, because Run changes one of them before the editor can ask.
    const std::string path = State().FullPath.str();
    const std::string dir = platform::dos::GetCurrentDir();
    std::map<int, std::string> selected;
    for (int id = ids::IDC_DRIVES; id <= ids::IDC_KEYS; ++id) {
        selected[id] = Fake(id).Selected();
    }
    view_.typed = "winfile.exe";
    view_.answers = {Answer::Cancel};
    Run(GetParam().move);
    // The whole log this time: after Cancel, nothing further may be asked or said.
    EXPECT_EQ(view_.log, std::vector<std::string>{"save changed value? shell"});
    EXPECT_FALSE(Moved(GetParam().move));
    EXPECT_EQ(State().FullPath, path);
    EXPECT_EQ(State().Key, "shell");
    EXPECT_EQ(platform::dos::GetCurrentDir(), dir);
    for (int id = ids::IDC_DRIVES; id <= ids::IDC_KEYS; ++id) {
        // The list the user chose in must show its former choice again, or it would disagree with
        // the key still being edited.
        EXPECT_EQ(Fake(id).Selected(), selected[id]) << "list " << id;
    }
    // The typed text stays in the edit, so the user can go on from it.
    EXPECT_EQ(view_.typed, "winfile.exe");
    EXPECT_EQ(Disk(), kControl);
}

// Without a typed change, and with the switch off, every move goes on without a word.
TEST_P(EveryDrop, NoQuestionForAValueTypedBackOrWithTheSwitchOff) {
    for (const bool switchOff : {false, true}) {
        SCOPED_TRACE(switchOff ? "switch off" : "typed back");
        // Starts each round from the same file. Otherwise the section added in the first round
        // would still be there in the second.
        OpenControl();
        settings::Settings.ConfirmOnDiscard = switchOff ? 0 : 1;
        // progman.exe is the value as read, so typing it again is no change. With the switch off,
        // a real change is typed and dropped unasked.
        view_.typed = switchOff ? "winfile.exe" : "progman.exe";
        Run(GetParam().move);
        // Counts this one question, as other entries in the log are allowed here.
        EXPECT_EQ(std::ranges::count(view_.log, "save changed value? shell"), 0);
        EXPECT_TRUE(Moved(GetParam().move));
        EXPECT_EQ(Disk(), After(kControl, GetParam().move));
        // The settings are shared by the tests in the program, so the switch is turned on again.
        settings::Settings.ConfirmOnDiscard = 1;
    }
}

INSTANTIATE_TEST_SUITE_P(Moves, EveryDrop, ::testing::ValuesIn(kMoves),
                         [](const auto& param) { return std::string(param.param.name); });

// Yes whose save does not write leaves everything where it was, as Cancel does.
TEST_F(DropTest, YesWhoseSaveFailsOrIsDeclinedMovesNothing) {
    struct Case {
        const char* name;
        bool readOnly;
        // The second answer, where there is one, goes to the save's own confirmation.
        std::deque<Answer> answers;
        std::vector<std::string> log;
    } cases[] = {
        {"save confirmation declined",
         false,
         {Answer::Yes, Answer::No},
         {"save changed value? shell", "save? CONTROL.INI"}},
        {"read-only file", true, {Answer::Yes}, {"save changed value? shell", "ERR_READ_ONLY"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenControl();
        // On for the declined case alone. The read-only case must fail in the save, not by an
        // answer.
        settings::Settings.ConfirmOnEntrySave = c.readOnly ? 0 : 1;
        if (c.readOnly) {
            std::filesystem::permissions(Host("CONTROL.INI"), std::filesystem::perms::owner_read);
        }
        view_.typed = "winfile.exe";
        view_.answers = c.answers;
        // The question has been answered with Yes, but the save behind it writes nothing, so the
        // choice of "load" must be taken back.
        Run(Move::Key);
        EXPECT_EQ(view_.log, c.log);
        EXPECT_FALSE(Moved(Move::Key));
        EXPECT_EQ(Fake(ids::IDC_KEYS).Selected(), "shell");
        EXPECT_EQ(view_.typed, "winfile.exe");
        EXPECT_EQ(Disk(), kControl);
        // Makes the file writable again, so that it can be replaced for a later round or removed.
        std::filesystem::permissions(Host("CONTROL.INI"), std::filesystem::perms::owner_all);
    }
}

// A save over a value another program wrote since it was read asks first, showing both.
TEST_F(DropTest, ASaveOverAValueChangedOnDiskAsksWithBoth) {
    for (const Answer answer : {Answer::No, Answer::Yes}) {
        SCOPED_TRACE(answer == Answer::Yes ? "yes" : "no");
        OpenControl();
        // Written past the editor after it read progman.exe, so the value it remembers and the one
        // on disk now differ.
        prefix_.WriteFile(Host("CONTROL.INI"),
                          "[boot]\r\nshell=other.exe\r\nload=\r\n[desktop]\r\nx=1\r\n");
        view_.typed = "winfile.exe";
        view_.answers = {answer};
        editor_.SaveValue();
        // The question names the value read and the one found now, so the user can see what the
        // save would replace.
        EXPECT_EQ(view_.log,
                  std::vector<std::string>{"overwrite? shell read progman.exe now other.exe"});
        // Yes puts winfile.exe over other.exe, which makes the file equal to kSaved, since nothing
        // else in it differs. No leaves the other program's text.
        EXPECT_EQ(Disk(), answer == Answer::Yes
                              ? std::string(kSaved)
                              : "[boot]\r\nshell=other.exe\r\nload=\r\n[desktop]\r\nx=1\r\n");
    }
    // Unchanged on disk: no question.
    OpenControl();
    view_.typed = "winfile.exe";
    editor_.SaveValue();
    EXPECT_EQ(view_.log, std::vector<std::string>{});
    EXPECT_EQ(Disk(), kSaved);
}

}  // namespace
