// Undo and redo of each kind of write, byte for byte, and their refusal when the lines changed.
#include <functional>

#include "editor/history_fixture.h"
#include "editor/line_change.h"
#include "platform/ini/profile.h"

namespace {

// The blank line and the comment at the end are not entries; they are here so that a byte-for-byte
// comparison also notices a write that disturbs them.
constexpr std::string_view kCrLf =
    "[Ports]\r\nCOM1=9600\r\nCOM2=2400\r\n\r\n[Colors]\r\nBack=1\r\n; end\r\n";
// The same lines with bare line feeds, to show that undo and redo keep the file's own kind of line
// end.
constexpr std::string_view kLf = "[Ports]\nCOM1=9600\nCOM2=2400\n\n[Colors]\nBack=1\n; end\n";

// One write and what its undo must show. The test opens the bytes, makes the choice, runs write,
// then goes back and forward once.
struct WriteCase {
    const char* name;
    std::string_view bytes;
    // An empty key means that the section alone is chosen.
    std::string_view header, key;  // chosen before the write
    // Puts the user's input into the view first and then calls the command, which reads it from
    // there.
    std::function<void(FakeView&, editor::Editor&)> write;
    // Placed between "Undone: " or "Redone: " and a full stop, so it carries neither itself.
    const char* what;  // what the status line names
    // The entry shown after the undo.
    const char* sectionAfterUndo;
    // Where the section alone was chosen, this is still a key: after the undo of the new section
    // [Extra], Back of [Colors] is shown.
    const char* keyAfterUndo;
};

// GoogleTest finds this by the argument's type and prints the case's name in a failure instead of
// the bytes of the struct.
void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << c.name;
}

// Saves, additions and deletions, with both kinds of line end among them. The save of Back types
// an empty value, which counts as a change from "1" and has to be undone like any other.
const WriteCase kWrites[] = {
    {"SavedValue", kCrLf, "[Ports]", "COM2",
     [](FakeView& v, editor::Editor& e) {
         v.typed = "4800";
         e.SaveValue();
     },
     "the save of COM2 in [Ports]", "Ports", "COM2"},
    {"SavedValueLf", kLf, "[Colors]", "Back",
     [](FakeView& v, editor::Editor& e) {
         v.typed = "";
         e.SaveValue();
     },
     "the save of Back in [Colors]", "Colors", "Back"},
    {"NewSection", kCrLf, "[Colors]", "",
     [](FakeView& v, editor::Editor& e) {
         v.typedSection = "Extra";
         e.AddSection();
     },
     "the new section [Extra]", "Colors", "Back"},
    {"NewKey", kCrLf, "[Ports]", "COM1",
     [](FakeView& v, editor::Editor& e) {
         v.typedKey = editor::TypedKey{std::string_view("COM3"), std::string_view("1200")};
         e.AddKey();
     },
     "the new key COM3 in [Ports]", "Ports", "COM1"},
    {"DeletedSection", kCrLf, "[Colors]", "",
     [](FakeView&, editor::Editor& e) { e.DeleteSection(); }, "the deletion of section [Colors]",
     "Colors", "Back"},
    {"DeletedKey", kLf, "[Ports]", "COM1", [](FakeView&, editor::Editor& e) { e.DeleteKey(); },
     "the deletion of key COM1 in [Ports]", "Ports", "COM1"},
};

// The fixture is a test class already, so the parameter comes in through WithParamInterface;
// TestWithParam would bring a second Test base.
class UndoRedoTest : public HistoryFixture, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(UndoRedoTest, UndoPutsBackTheBytesAndRedoMakesTheWriteAgain) {
    const WriteCase& c = GetParam();
    Open("CONTROL.INI", c.bytes);
    Choose(c.header, c.key);
    // Opening a file and choosing in it leave nothing to undo.
    EXPECT_FALSE(editor_.CanUndo());
    c.write(view_, editor_);
    // Kept for the redo, which must give these very bytes again. The check that they differ from
    // the start matters too: after a write that did nothing, the comparison following the undo
    // would pass without proving anything.
    const std::string written = Disk("CONTROL.INI");
    ASSERT_NE(written, c.bytes);
    ASSERT_TRUE(editor_.CanUndo());
    EXPECT_FALSE(editor_.CanRedo());

    editor_.Undo();
    EXPECT_EQ(Disk("CONTROL.INI"), c.bytes);
    EXPECT_EQ(view_.statusLeft, std::string("Undone: ") + c.what + ".");
    EXPECT_EQ(Section(), c.sectionAfterUndo);
    EXPECT_EQ(Key(), c.keyAfterUndo);
    // The one write has moved from the undo side to the redo side, and Redo must move it back.
    EXPECT_FALSE(editor_.CanUndo());
    ASSERT_TRUE(editor_.CanRedo());

    editor_.Redo();
    EXPECT_EQ(Disk("CONTROL.INI"), written);
    EXPECT_EQ(view_.statusLeft, std::string("Redone: ") + c.what + ".");
    EXPECT_TRUE(editor_.CanUndo());
    EXPECT_FALSE(editor_.CanRedo());
    // Neither step was refused or met an error.
    EXPECT_EQ(view_.Messages(), std::vector<std::string>{});
}

// The generator makes the case's name part of the test's name, so names must be unique within the
// table and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(EachWrite, UndoRedoTest, ::testing::ValuesIn(kWrites),
                         [](const auto& param) { return std::string(param.param.name); });

using UndoTest = HistoryFixture;

// Three writes to one file, undone in the reverse order. The file's text between them shows which
// write each undo took back.
TEST_F(UndoTest, NewestFirstThroughSeveralWrites) {
    Open("CONTROL.INI", kCrLf);
    Choose("[Ports]", "COM1");
    view_.typed = "1";
    editor_.SaveValue();
    // The file with COM1=1 and everything else as it was, the state two undos from the end must
    // lead to.
    const std::string afterFirst = Disk("CONTROL.INI");
    Choose("[Ports]", "COM2");
    view_.typed = "2";
    editor_.SaveValue();
    Choose("[Colors]");
    editor_.DeleteSection();

    // Brings back [Colors], and the next call brings back COM2=2400.
    editor_.Undo();
    editor_.Undo();
    EXPECT_EQ(Disk("CONTROL.INI"), afterFirst);
    // The oldest write, COM1=1, goes last and leaves the history empty.
    editor_.Undo();
    EXPECT_EQ(Disk("CONTROL.INI"), kCrLf);
    EXPECT_FALSE(editor_.CanUndo());
}

TEST_F(UndoTest, RefusedWhenAnotherProgramChangedTheLinesAndTheHistoryStays) {
    Open("CONTROL.INI", kCrLf);
    Choose("[Ports]", "COM2");
    view_.typed = "4800";
    editor_.SaveValue();
    // Written through the profile functions and not the editor, so the history knows nothing of
    // it. The save left COM2=4800, but the disk now has COM2=19200, and undoing would throw away
    // the other program's value.
    ASSERT_TRUE(platform::ini::WritePrivateProfileString("Ports", "COM2", "19200",
                                                         Dos("CONTROL.INI").c_str()));
    const std::string theirs = Disk("CONTROL.INI");

    editor_.Undo();
    EXPECT_EQ(Disk("CONTROL.INI"), theirs);
    // The refusal is a message and not a silent return, and the file stays as the other program
    // left it.
    EXPECT_EQ(view_.Messages(), std::vector<std::string>{"ERR_UNDO_CHANGED"});
    // A refused undo uses nothing up: the write is still there to undo, and nothing has moved to
    // the redo side.
    EXPECT_TRUE(editor_.CanUndo());
    EXPECT_FALSE(editor_.CanRedo());
}

TEST_F(UndoTest, GoesAheadWhenAnotherProgramChangedOtherLinesAboveIt) {
    Open("CONTROL.INI", kCrLf);
    Choose("[Colors]", "Back");
    view_.typed = "7";
    editor_.SaveValue();
    // Two lines more above the saved one.
    ASSERT_TRUE(platform::ini::WritePrivateProfileString("Ports", "COM3", "300",
                                                         Dos("CONTROL.INI").c_str()));
    // With COM3 added before it, this moves the saved line two places down from where the save
    // left it. The undo must find it by its text and neighbours, not by its old line number.
    ASSERT_TRUE(platform::ini::WritePrivateProfileString("Ports", "COM4", "110",
                                                         Dos("CONTROL.INI").c_str()));
    const std::string theirs = Disk("CONTROL.INI");
    editor_.Undo();
    EXPECT_EQ(view_.Messages(), std::vector<std::string>{});
    std::string expected = theirs;
    // Both texts are six bytes long, so the expected file is theirs with this one line put back;
    // COM3 and COM4 stay in it.
    expected.replace(expected.find("Back=7"), 6, "Back=1");
    EXPECT_EQ(Disk("CONTROL.INI"), expected);
}

TEST_F(UndoTest, TheConfirmationNamesWhatIsUndoneAndNoWritesNothing) {
    Open("CONTROL.INI", kCrLf);
    Choose("[Ports]", "COM1");
    editor_.DeleteKey();
    const std::string written = Disk("CONTROL.INI");
    // Turned on after the deletion, so the one question recorded is the undo's. An undo asks under
    // the switch for saves, even when it takes back a deletion.
    settings::Settings.ConfirmOnEntrySave = 1;

    // Used up by the first Undo. The second finds the queue empty, which the view answers with
    // Yes.
    view_.answers.push_back(editor::Answer::No);
    editor_.Undo();
    EXPECT_EQ(view_.Questions(),
              std::vector<std::string>{"undo? the deletion of key COM1 in [Ports]"});
    EXPECT_EQ(Disk("CONTROL.INI"), written);
    // Declining keeps the write in the history, which is what lets the second call succeed.
    EXPECT_TRUE(editor_.CanUndo());

    editor_.Undo();  // Yes
    EXPECT_EQ(Disk("CONTROL.INI"), kCrLf);
}

TEST_F(UndoTest, MakesTheBackupOfASave) {
    Open("CONTROL.INI", kCrLf);
    Choose("[Ports]", "COM1");
    view_.typed = "1";
    editor_.SaveValue();
    const std::string written = Disk("CONTROL.INI");
    // Turned on after the save, so CONTROL.BAK can come from the undo alone. It holds the file as
    // it was just before the undo, with the saved value in it.
    settings::Settings.BackupFiles = 1;
    editor_.Undo();
    EXPECT_EQ(Disk("CONTROL.BAK"), written);
    EXPECT_EQ(Disk("CONTROL.INI"), kCrLf);
}

// Undo with a typed, unsaved value first has to settle that value. When the user saves it, that
// save becomes the newest write, and the same call does not take it back again.
TEST_F(UndoTest, ATypedValueSavedAtTheQuestionIsTheNewestWriteToUndo) {
    Open("CONTROL.INI", kCrLf);
    Choose("[Ports]", "COM2");
    view_.typed = "4800";
    editor_.SaveValue();
    // The file after the first save, COM2=4800 with COM1 still 9600.
    const std::string first = Disk("CONTROL.INI");
    settings::Settings.ConfirmOnDiscard = 1;
    Choose("[Ports]", "COM1");
    view_.typed = "1";

    view_.answers.push_back(editor::Answer::Yes);  // save the typed value
    editor_.Undo();
    EXPECT_EQ(view_.Questions(), std::vector<std::string>{"save changed value? COM1"});
    // The first call ended with the save: COM1=1 is on disk. The second undoes it, and the third
    // undoes the save of COM2.
    EXPECT_NE(Disk("CONTROL.INI").find("COM1=1\r\n"), std::string::npos);
    editor_.Undo();
    EXPECT_EQ(Disk("CONTROL.INI"), first);
    editor_.Undo();
    EXPECT_EQ(Disk("CONTROL.INI"), kCrLf);
}

TEST_F(UndoTest, ANewWriteAfterAnUndoEndsTheRedo) {
    Open("CONTROL.INI", kCrLf);
    Choose("[Ports]", "COM1");
    editor_.DeleteKey();
    editor_.Undo();
    ASSERT_TRUE(editor_.CanRedo());
    Choose("[Colors]");
    // The redo would apply to a text that this write has moved on from, so it is dropped.
    editor_.DeleteSection();
    EXPECT_FALSE(editor_.CanRedo());
}

TEST_F(UndoTest, EachFileKeepsItsOwnHistory) {
    Put("OTHER.INI", "[o]\r\nk=v\r\n");
    Open("CONTROL.INI", kCrLf);
    Choose("[Ports]", "COM1");
    editor_.DeleteKey();
    editor_.OpenNamedFile(Dos("OTHER.INI"));
    // The deletion belongs to CONTROL.INI, so with OTHER.INI open there is nothing to undo.
    EXPECT_FALSE(editor_.CanUndo());
    // Called all the same, to show that it does not reach into the file opened before: COM1 stays
    // deleted there.
    editor_.Undo();
    EXPECT_EQ(Disk("CONTROL.INI").find("COM1"), std::string::npos);
    // Opening the file again finds its history as it was left.
    editor_.OpenNamedFile(Dos("CONTROL.INI"));
    ASSERT_TRUE(editor_.CanUndo());
    editor_.Undo();
    EXPECT_EQ(Disk("CONTROL.INI"), kCrLf);
}

TEST_F(UndoTest, AnUnchangedSaveIsNoWriteToUndo) {
    Open("CONTROL.INI", kCrLf);
    Choose("[Ports]", "COM1");
    editor_.SaveValue();  // the value as read: nothing written
    EXPECT_FALSE(editor_.CanUndo());
}

// The typed value is plain ASCII but has to be written in the file's own encoding, and the undo
// must restore the byte order mark and both accented letters.
TEST_F(UndoTest, AUtf16FileIsPutBackByteForByte) {
    const std::u16string text = u"\uFEFF[Ports]\r\nCOM1=\u00e9t\u00e9\r\n";
    // The length is given because ASCII letters in UTF-16 have a zero byte, at which a C string
    // would end. Each char16_t counts for two bytes, in the machine's own order.
    const std::string bytes(reinterpret_cast<const char*>(text.data()), text.size() * 2);
    Open("CONTROL.INI", bytes);
    Choose("[Ports]", "COM1");
    view_.typed = "hiver";
    editor_.SaveValue();
    ASSERT_NE(Disk("CONTROL.INI"), bytes);
    editor_.Undo();
    EXPECT_EQ(Disk("CONTROL.INI"), bytes);
}

// The changed lines found by DiffLines, and where ApplyLineChange finds them again.
struct LinesCase {
    const char* name;
    // DiffLines compares these two and yields the change that is then applied to later.
    std::string_view before, after;
    std::string_view later;  // the text when the change is taken back
    // Without a value, the change must be refused.
    std::optional<std::string_view> undone;
};

void PrintTo(const LinesCase& c, std::ostream* os) {
    *os << c.name;
}

// A change is found again by its lines and their neighbours. With x and y added above, B is found
// two lines further down and becomes b. With q added after k=1, the added line no longer stands at
// the end of the file, so taking it back is refused. In the step from "ab" to "b" the bytes differ
// by the "a" alone, yet the whole line has to count as changed. Where "b" had no line end, adding
// a line after it changes "b" as well, and undoing must leave it without one again.
const LinesCase kLines[] = {
    {"Unchanged", "a\nb\nc\n", "a\nB\nc\n", "a\nB\nc\n", "a\nb\nc\n"},
    {"LinesAddedAbove", "a\nb\nc\n", "a\nB\nc\n", "x\ny\na\nB\nc\n", "x\ny\na\nb\nc\n"},
    {"LinesAddedBelow", "a\nb\nc\n", "a\nB\nc\n", "a\nB\nc\nz\n", "a\nb\nc\nz\n"},
    {"TheLineChangedAgain", "a\nb\nc\n", "a\nB\nc\n", "a\nC\nc\n", std::nullopt},
    {"ItsNeighbourChanged", "a\nb\n", "a\nb\nk=1\n", "a\nb\nk=1\nq\n", std::nullopt},
    {"DeletedLinesBackBetweenTheSameNeighbours", "a\nb\nc\nd\n", "a\nd\n", "a\nd\n",
     "a\nb\nc\nd\n"},
    {"DeletedLinesNeighbourGone", "a\nb\nc\nd\n", "a\nd\n", "a\nx\nd\n", std::nullopt},
    {"LastLineWithoutLineEnd", "a\r\nb", "a\r\nb\r\nc=1\r\n", "a\r\nb\r\nc=1\r\n", "a\r\nb"},
    {"LineAddedFirst", "a\n", "x\na\n", "x\na\n", "a\n"},
    {"LineTakenFromTheEnd", "a\nb\n", "a\n", "a\n", "a\nb\n"},
    {"ALineEndingLikeTheNext", "ab\nc\n", "b\nc\n", "b\nc\n", "ab\nc\n"},
    {"TheOnlyLineChanged", "k=1", "k=2", "k=2", "k=1"},
    {"AnEmptyFileGotALine", "", "[s]\r\n", "[s]\r\n", ""},
};

class LineChangeTest : public ::testing::TestWithParam<LinesCase> {};

TEST_P(LineChangeTest, TakenBackOnlyWhereTheLinesStillAre) {
    const LinesCase& c = GetParam();
    const std::optional<editor::LineChange> change = editor::DiffLines(c.before, c.after);
    // The two texts differ in each case, so there must be a change; the lines below dereference
    // it.
    ASSERT_TRUE(change);
    const auto undone = editor::ApplyLineChange(c.later, *change, editor::Direction::kBack);
    // Compared as optionals, so a refusal matches an expected refusal and a text never matches
    // one.
    EXPECT_EQ(undone, c.undone ? std::optional<std::string>(std::string(*c.undone)) : std::nullopt);
    // The way forward is tried where nothing happened to the text in between: applied to before,
    // the change must give after again.
    if (c.later == c.after) {
        EXPECT_EQ(editor::ApplyLineChange(c.before, *change, editor::Direction::kForward),
                  std::string(c.after));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, LineChangeTest, ::testing::ValuesIn(kLines),
                         [](const auto& param) { return std::string(param.param.name); });

// A large text is compared in blocks: the first differing byte found on either side of a
// block's edge, and the line it is in, whole.
TEST(LineChangeInALargeText, TheChangedLineIsFoundWhereverItsFirstDifferenceFalls) {
    // 2000 lines of 11 bytes are 22000 bytes, several blocks of 4096. Counting from 10000 keeps
    // each number at five digits, so that dividing an offset by 11 gives its line.
    std::string before;
    for (int i = 0; i < 2000; ++i) {
        before += "key" + std::to_string(10000 + i) + "=v\n";  // 11 bytes a line
    }
    // The first byte, those just before, at and after 4096, the last before 8192, and the value of
    // the last line, one byte before its line end.
    for (const std::size_t at : {std::size_t{0}, std::size_t{4095}, std::size_t{4096},
                                 std::size_t{4097}, std::size_t{8191}, before.size() - 2}) {
        SCOPED_TRACE(at);
        std::string after = before;
        // The new byte differs from the old in either case. None of the offsets falls on a line
        // end, so the number and the length of the lines stay the same.
        after[at] = after[at] == 'v' ? 'w' : 'K';
        const std::size_t line = at / 11;
        const std::optional<editor::LineChange> change = editor::DiffLines(before, after);
        ASSERT_TRUE(change);
        EXPECT_EQ(change->firstLine, line);
        // The whole line with its line end, although a single byte changed.
        EXPECT_EQ(change->before, std::vector<std::string>{before.substr(line * 11, 11)});
        EXPECT_EQ(change->after, std::vector<std::string>{after.substr(line * 11, 11)});
        EXPECT_EQ(editor::ApplyLineChange(after, *change, editor::Direction::kBack), before);
    }
}

}  // namespace
