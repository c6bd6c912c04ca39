// Deleting and adding sections and keys: what reaches the file, what the lists show after.
#include <utility>

#include <QLineEdit>

#include "edit_fixture.h"
#include "platform/ini/line_limit.h"
#include "ui/dialog_base.h"
#include "ui/text_codec.h"

namespace {

// Three sections cover the shapes the tests need: [windows] has two keys, the second with an empty
// value, and [Colors] and [boot] have one key each. The file order is windows, Colors, boot, while
// the section list shows boot, Colors, windows, so an expectation about the list can't be met by
// file order by accident. The text ends right after the shell line, so whatever is appended begins
// at kFile.size().
constexpr std::string_view kFile =
    "[windows]\r\n"
    "Device=HP LaserJet\r\n"
    "load=\r\n"
    "\r\n"
    "[Colors]\r\n"
    "Background=192 192 192\r\n"
    "\r\n"
    "[boot]\r\n"
    "shell=progman.exe\r\n";

// Builds the expected file by cutting the first occurrence of part, so a test states what
// disappears and the rest must match byte for byte. A part that does not occur fails the test and
// gives the text back whole.
std::string Without(std::string_view text, std::string_view part) {
    std::string s(text);
    const std::size_t at = s.find(part);
    EXPECT_NE(at, std::string::npos) << part;
    // erase() throws when its position is past the end, which npos would be.
    if (at != std::string::npos) {
        s.erase(at, part.size());
    }
    return s;
}

// The counterpart of Without(): part lands directly behind the first occurrence of after, which
// has to occur in text. Inserted(kFile, "load=\r\n", "Dev=x\r\n") puts the new line before the
// blank line that ends [windows].
std::string Inserted(std::string_view text, std::string_view after, std::string_view part) {
    std::string s(text);
    const std::size_t at = s.find(after);
    EXPECT_NE(at, std::string::npos) << after;
    s.insert(at + after.size(), part);
    return s;
}

// An answer that types into the dialog's edit fields, then presses OK.
ModalAnswers::Callback Typing(std::vector<std::pair<int, std::string>> fields) {
    // The fields move into the callback, because it runs later, when the dialog opens, and the
    // caller's list is gone by then.
    return [fields = std::move(fields)](QDialog& dialog) {
        auto* base = qobject_cast<ui::DialogBase*>(&dialog);
        for (const auto& [id, text] : fields) {
            // A dialog of another type and an id that is no line edit both end as null here, so
            // either one is reported with the id instead of crashing the run.
            auto* edit = base != nullptr ? qobject_cast<QLineEdit*>(base->Control(id)) : nullptr;
            EXPECT_NE(edit, nullptr) << id;
            if (edit != nullptr) {
                edit->setText(ui::BytesToDisplay(text));
            }
        }
        return 1;
    };
}

class SectionKeyTest : public EditFixture {
  protected:
    void SetUp() override {
        Open(kFile);
        // The first switch asks for confirmation and the second makes a backup. Both start off, so
        // a dialog or a .BAK file appears in a test only when the test turns its switch on or the
        // program reports an error.
        Switches(false, false);
    }
};

TEST_F(SectionKeyTest, DeleteSectionAsksWhenToldAndTakesOnlyItsLines) {
    struct Case {
        bool confirm;
        int answer;
        bool deleted;
    };
    // The answer 1 agrees and 2 declines. The 0 of the last case goes unused, since no dialog is
    // queued when confirmation is off.
    for (const Case& c : {Case{true, 1, true}, Case{true, 2, false}, Case{false, 0, true}}) {
        SCOPED_TRACE(::testing::Message() << c.confirm << " " << c.answer);
        // The round before may have deleted [Colors], so the file is written again and chosen
        // again to reload the lists.
        WriteDosFile(kControlIni, kFile);
        ASSERT_TRUE(ChooseFile("CONTROL.INI"));
        ASSERT_TRUE(ChooseSection("Colors"));
        Switches(c.confirm, true);
        std::string status;
        if (c.confirm) {
            // The status texts are taken while the question is still open. Once Press() returns,
            // the left one reads "Ready..." again.
            Answers().Answer([&](QDialog&) {
                status = StatusLeft() + "|" + StatusRight();
                return c.answer;
            });
        }
        // The dialog count runs on through the rounds, so the count before the press is the index
        // of the next dialog shown.
        const std::size_t before = DialogCount();
        Press(app::ids::IDB_SECTION_DELETE);

        if (c.confirm) {
            ASSERT_EQ(DialogCount(), before + 1);
            EXPECT_EQ(ShownText(before, 1001),
                      "Ready to delete Colors section.  Awaiting user confirmation...");
            EXPECT_EQ(status, "Changes pending to CONTROL.INI...|Awaiting confirmation.");
        }
        EXPECT_EQ(StatusLeft(), "Ready...");
        if (c.deleted) {
            // The blank line after the Background line is not part of the deleted text. The blank
            // lines on both sides of the section stay, which leaves two in a row before [boot].
            EXPECT_EQ(File(), Without(kFile, "[Colors]\r\nBackground=192 192 192\r\n"));
            // The backup holds the bytes from before the deletion.
            EXPECT_EQ(File(kControlBak), kFile);
            EXPECT_EQ(Entries(app::ids::IDC_SECTIONS),
                      (std::vector<std::string>{"[boot]", "[windows]"}));
            // With its section gone, the selection falls to the first entry of the sorted list,
            // and the key and value fields follow it.
            EXPECT_EQ(Selected(app::ids::IDC_SECTIONS), "[boot]");
            EXPECT_EQ(Selected(app::ids::IDC_KEYS), "shell");
            EXPECT_EQ(Text(app::ids::IDC_ORIGINAL), "progman.exe");
        } else {
            EXPECT_EQ(File(), kFile);
            // The backup switch is on here too, so a missing file shows that the backup waits for
            // the user's consent.
            EXPECT_FALSE(Exists(kControlBak));
            EXPECT_EQ(Selected(app::ids::IDC_SECTIONS), "[Colors]");
            EXPECT_EQ(Text(app::ids::IDC_ORIGINAL), "192 192 192");
        }
        // The first case leaves a backup behind, and the second would find it and fail its check
        // that none exists.
        std::filesystem::remove(HostPath(kControlBak));
    }
}

TEST_F(SectionKeyTest, DeletingTheOnlySectionLeavesNoSectionToShow) {
    WriteDosFile(kControlIni, "; kept\r\n[only]\r\nk=v\r\n");
    ASSERT_TRUE(ChooseFile("CONTROL.INI"));
    Answers().Answer(1);  // the format error of the empty file
    Press(app::ids::IDB_SECTION_DELETE);
    // The comment line stands before the header, so it belongs to no section and outlives the
    // deletion.
    EXPECT_EQ(File(), "; kept\r\n");
    // Confirmation is off, so the single dialog is the format error that follows reloading a file
    // without sections.
    ASSERT_EQ(DialogCount(), 1u);
    EXPECT_EQ(Title(0), "Target .INI Format Error");
    EXPECT_TRUE(Entries(app::ids::IDC_SECTIONS).empty());
    EXPECT_FALSE(Enabled(app::ids::IDC_SECTIONS));
    EXPECT_FALSE(Enabled(app::ids::IDB_SECTION_DELETE));
    EXPECT_TRUE(State().Section.empty());
}

TEST_F(SectionKeyTest, DeleteKeyAsksWhenToldAndTakesOnlyItsLine) {
    // 1 confirms the deletion and 2 declines it. Each round starts from a fresh file, as the first
    // one removes the Device line.
    for (const int answer : {1, 2}) {
        SCOPED_TRACE(answer);
        WriteDosFile(kControlIni, kFile);
        ASSERT_TRUE(ChooseFile("CONTROL.INI"));
        ASSERT_TRUE(ChooseSection("windows"));
        ASSERT_TRUE(ChooseKey("Device"));
        Switches(true, false);
        Answers().Answer(answer);
        const std::size_t before = DialogCount();
        Press(app::ids::IDB_KEY_DELETE);
        EXPECT_EQ(ShownText(before, 1001),
                  "Ready to delete Device keyname and associated entry string.  Awaiting user "
                  "confirmation...");
        if (answer == 1) {
            EXPECT_EQ(File(), Without(kFile, "Device=HP LaserJet\r\n"));
            EXPECT_EQ(Entries(app::ids::IDC_KEYS), std::vector<std::string>{"load"});
            // Another key remains, so the section stays chosen and the selection moves to that
            // key. Compare the deletion of a section's last key, where the section choice moves
            // too.
            EXPECT_EQ(Selected(app::ids::IDC_SECTIONS), "[windows]");
            EXPECT_EQ(Selected(app::ids::IDC_KEYS), "load");
        } else {
            EXPECT_EQ(File(), kFile);
            EXPECT_EQ(Selected(app::ids::IDC_KEYS), "Device");
            EXPECT_EQ(Text(app::ids::IDC_ORIGINAL), "HP LaserJet");
        }
    }
}

// Background is the sole key of [Colors]. Its header stays in the file and in the list, but the
// window goes to [boot], the first entry of the list, rather than showing a section without keys.
// An emptied section is not a format error, so no dialog appears.
TEST_F(SectionKeyTest, DeletingTheLastKeyKeepsTheHeaderAndShowsTheFirstSection) {
    ASSERT_TRUE(ChooseSection("Colors"));
    Press(app::ids::IDB_KEY_DELETE);
    EXPECT_EQ(File(), Without(kFile, "Background=192 192 192\r\n"));
    EXPECT_EQ(Entries(app::ids::IDC_SECTIONS),
              (std::vector<std::string>{"[boot]", "[Colors]", "[windows]"}));
    EXPECT_EQ(Selected(app::ids::IDC_SECTIONS), "[boot]");
    EXPECT_EQ(Selected(app::ids::IDC_KEYS), "shell");
    EXPECT_EQ(Text(app::ids::IDC_ORIGINAL), "progman.exe");
    EXPECT_EQ(DialogCount(), 0u);
}

// One bracket is taken from each end where there is one, and the result is put in brackets again:
// "[[Fonts]]" becomes "[Fonts]" and is written as "[[Fonts]]", while "Fonts]" ends as "[Fonts]".
// Blanks are kept, so three blanks give "[   ]", and just the empty input gets the substitute
// name.
TEST_F(SectionKeyTest, ANewSectionIsNamedAsTheCommandStripsIt) {
    const struct {
        const char* typed;
        const char* header;
    } cases[] = {
        {"[Fonts]", "[Fonts]"},     {"Fonts]", "[Fonts]"},  {"[Fonts", "[Fonts]"},
        {"[[Fonts]]", "[[Fonts]]"}, {"", "[Null Section]"}, {" spaced name ", "[ spaced name ]"},
        {"   ", "[   ]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        WriteDosFile(kControlIni, kFile);
        ASSERT_TRUE(ChooseFile("CONTROL.INI"));
        Answers().Answer(Typing({{1002, c.typed}}));
        const std::size_t before = DialogCount();
        Press(app::ids::IDB_SECTION_NEW);
        ASSERT_EQ(DialogCount(), before + 1) << "the input dialog only";
        EXPECT_EQ(ShownText(before, 1001), "New Section to Add...");

        const std::string file = File();
        // This must hold before the next line cuts the text at kFile.size(), which is why it is an
        // ASSERT.
        ASSERT_EQ(file.substr(0, kFile.size()), kFile) << "the rest of the file stays";
        std::string added = file.substr(kFile.size());
        // Line breaks are dropped so that the test pins the header text and leaves open how many
        // blank lines are put around it.
        std::erase_if(added, [](char ch) { return ch == '\r' || ch == '\n'; });
        EXPECT_EQ(added, c.header);
        EXPECT_EQ(Selected(app::ids::IDC_SECTIONS), c.header);
        // The new section is chosen although it has no keys. The key list is empty and disabled,
        // but a new key can be added at once.
        EXPECT_TRUE(Entries(app::ids::IDC_KEYS).empty());
        EXPECT_FALSE(Enabled(app::ids::IDC_KEYS));
        EXPECT_TRUE(Enabled(app::ids::IDB_KEY_NEW));
        EXPECT_TRUE(State().Key.empty());
    }
}

TEST_F(SectionKeyTest, ANewSectionThatExistsOrCannotBeStoredIsRefused) {
    constexpr const char* kExists = "The selected new section already exists";
    constexpr const char* kCannot = "The selected new section name cannot be stored";
    const struct {
        std::string typed;
        const char* says;
    } cases[] = {
        {"colors", kExists},
        {"[COLORS]", kExists},
        {"Colors]", kExists},
        {"[Colors", kExists},
        // Not in the list as typed, but the file's [Colors] answers to it.
        {" Colors ", kExists},
        // With its brackets longer than the line limit.
        {std::string(platform::ini::kMaxLineLength - 1, 'x'), kCannot},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        ASSERT_TRUE(ChooseSection("windows"));
        // The second key is chosen on purpose: a reload of the key list moves the choice to
        // Device, so the checks below can tell a reload from no reload.
        ASSERT_TRUE(ChooseKey("load"));
        Switches(false, true);
        // The first answer fills the input dialog and accepts it, the second closes the error
        // message that follows.
        Answers().Answer(Typing({{1002, c.typed}})).Answer(1);
        const std::size_t before = DialogCount();
        Press(app::ids::IDB_SECTION_NEW);
        ASSERT_EQ(DialogCount(), before + 2);
        EXPECT_EQ(Title(before + 1), "Section Creation Error");
        // rfind() from position 0 can match only at the start, so this compares the beginning of
        // the message and leaves its remaining text open.
        EXPECT_EQ(ShownText(before + 1, 1002).rfind(c.says, 0), 0u) << ShownText(before + 1, 1002);
        EXPECT_EQ(File(), kFile);
        EXPECT_EQ(File(kControlBak), kFile) << "the backup comes before the name is judged";
        EXPECT_EQ(Selected(app::ids::IDC_SECTIONS), "[windows]");
        EXPECT_EQ(Selected(app::ids::IDC_KEYS), "Device") << "the section's keys reloaded";
        EXPECT_EQ(State().Section.view(), "windows");
        // Each round must make its own backup, and one left from the round before would satisfy
        // the check.
        std::filesystem::remove(HostPath(kControlBak));
    }
}

// "Dev" is the beginning of the existing "Device" and must still count as a new key. "Mode=" loses
// its equals sign, so the line is not written as "Mode==". An empty value and an empty name are
// each replaced by a visible text instead of being refused.
TEST_F(SectionKeyTest, ANewKeyGoesAtTheEndOfItsSection) {
    const struct {
        const char* key;
        const char* value;
        const char* line;
        const char* selected;
    } cases[] = {
        {"Dev", "x", "Dev=x\r\n", "Dev"},
        {"Mode=", "", "Mode=Null String\r\n", "Mode"},
        {"", "x", "Null KeyName=x\r\n", "Null KeyName"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        WriteDosFile(kControlIni, kFile);
        ASSERT_TRUE(ChooseFile("CONTROL.INI"));
        ASSERT_TRUE(ChooseSection("windows"));
        Answers().Answer(Typing({{1005, c.key}, {1006, c.value}}));
        const std::size_t before = DialogCount();
        Press(app::ids::IDB_KEY_NEW);
        ASSERT_EQ(DialogCount(), before + 1);
        EXPECT_EQ(ShownText(before, 1001), "Current Section...");
        EXPECT_EQ(ShownText(before, 1002), "[windows]");
        EXPECT_EQ(ShownText(before, 1003), "New Keyname to Add...");
        EXPECT_EQ(ShownText(before, 1004), "New Entry String/Value (required)...");
        // The new line goes behind the last key and before the blank line, so it stays visually
        // inside [windows].
        EXPECT_EQ(File(), Inserted(kFile, "load=\r\n", c.line));
        EXPECT_EQ(Selected(app::ids::IDC_KEYS), c.selected);
        // An empty value in the table stands for the substitute text that the window must then
        // show.
        EXPECT_EQ(Text(app::ids::IDC_ORIGINAL), std::string(*c.value ? c.value : "Null String"));
    }
}

TEST_F(SectionKeyTest, ANewKeyThatExistsOrCannotBeStoredIsRefused) {
    constexpr const char* kKey = "Keyname Creation Error";
    constexpr const char* kExists = "The selected new keyname already exists";
    constexpr const char* kCannot = "The selected new keyname cannot be stored";
    const struct {
        const char* key;
        const char* value;
        const char* title;
        const char* says;
    } cases[] = {
        {"device", "x", kKey, kExists},
        {"DEVICE=", "x", kKey, kExists},
        // The list holds "Device"; the file would take " Device " for it and lose its value.
        {" Device ", "x", kKey, kExists},
        {"a=b", "x", kKey, kCannot},
        {";note", "x", kKey, kCannot},
        {"[x", "x", kKey, kCannot},
        // Blanks are no name the file can give back; only nothing at all is "Null KeyName".
        {"   ", "x", kKey, kCannot},
        {"padded", " x ", "Entry String/Value Error", "The entry string/value cannot be stored"},
    };
    // The file is not written again between rounds, since each refusal must leave it as it was,
    // and the check on File() would show otherwise.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        ASSERT_TRUE(ChooseSection("windows"));
        ASSERT_TRUE(ChooseKey("load"));
        Answers().Answer(Typing({{1005, c.key}, {1006, c.value}})).Answer(1);
        const std::size_t before = DialogCount();
        Press(app::ids::IDB_KEY_NEW);
        ASSERT_EQ(DialogCount(), before + 2);
        // The title tells which field was at fault. In the last case the name "padded" is
        // acceptable, and it is the blanks around the value that are refused.
        EXPECT_EQ(Title(before + 1), c.title);
        EXPECT_EQ(ShownText(before + 1, 1002).rfind(c.says, 0), 0u) << ShownText(before + 1, 1002);
        EXPECT_EQ(File(), kFile);
        // Unlike a refused section, a refused key leaves the key list's choice on load.
        EXPECT_EQ(Selected(app::ids::IDC_KEYS), "load") << "the key of before stays chosen";
        EXPECT_EQ(State().Key.view(), "load");
    }
}

// The key list was filled before another program added the key; the profile functions take
// any case and blanks around a name for the same key, so a write would replace its value.
TEST_F(SectionKeyTest, AKeyAnotherProgramAddedMeanwhileIsNotOverwritten) {
    const struct {
        const char* added;  // the line the other program put after load=
        const char* typed;
        const char* listed;  // the key chosen afterwards, as the list shows it
    } cases[] = {
        {"late=kept", "late", "late"},     {"late=kept", "LATE", "late"},
        {"Late=kept", "lATE", "Late"},     {"late=kept", " late ", "late"},
        {"  late\t=kept", "late", "late"}, {"  LATE =kept", "Late=", "LATE"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.added << " | " << c.typed);
        WriteDosFile(kControlIni, kFile);
        ASSERT_TRUE(ChooseFile("CONTROL.INI"));
        ASSERT_TRUE(ChooseSection("windows"));
        // The line is added after the section was chosen, so the window's list does not have it
        // and the check has to look at the file itself.
        const std::string changed = Inserted(kFile, "load=\r\n", std::string(c.added) + "\r\n");
        WriteDosFile(kControlIni, changed);
        // The typed value "lost" differs from "kept", so an overwrite would show both in the file
        // and in the value field.
        Answers().Answer(Typing({{1005, c.typed}, {1006, "lost"}})).Answer(1);
        const std::size_t before = DialogCount();
        Press(app::ids::IDB_KEY_NEW);
        ASSERT_EQ(DialogCount(), before + 2);
        EXPECT_EQ(Title(before + 1), "Keyname Creation Error");
        EXPECT_EQ(File(), changed);
        // The refusal also refreshes the list and chooses the key that was in the way, in the
        // file's spelling without the blanks around it: typing "Late=" against "  LATE =kept" ends
        // on "LATE".
        EXPECT_EQ(Selected(app::ids::IDC_KEYS), c.listed);
        EXPECT_EQ(Text(app::ids::IDC_ORIGINAL), "kept");
    }
}

TEST_F(SectionKeyTest, ASectionAnotherProgramAddedMeanwhileIsRefused) {
    const struct {
        const char* added;  // the header line the other program appended
        const char* typed;
    } cases[] = {
        {"[Fonts]", "Fonts"},   {"[Fonts]", "fonts"},   {"[Fonts]", "[FONTS]"},
        {"[Fonts]", " fonts "}, {"[ fonts ]", "Fonts"}, {"[\tFONTS]", "fonts"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.added << " | " << c.typed);
        WriteDosFile(kControlIni, kFile);
        ASSERT_TRUE(ChooseFile("CONTROL.INI"));
        ASSERT_TRUE(ChooseSection("windows"));
        // The section is appended after the list was filled. Its key line makes the file differ if
        // the header were to be replaced or its content dropped.
        const std::string changed = std::string(kFile) + c.added + "\r\nSize=12\r\n";
        WriteDosFile(kControlIni, changed);
        Answers().Answer(Typing({{1002, c.typed}})).Answer(1);
        const std::size_t before = DialogCount();
        Press(app::ids::IDB_SECTION_NEW);
        ASSERT_EQ(DialogCount(), before + 2);
        EXPECT_EQ(Title(before + 1), "Section Creation Error");
        EXPECT_EQ(File(), changed);
        // The section chosen before stays chosen. The one found in the file is not jumped to,
        // unlike the key in the test above.
        EXPECT_EQ(Selected(app::ids::IDC_SECTIONS), "[windows]");
    }
}

TEST_F(SectionKeyTest, CancelledInputChangesNothing) {
    // Both switches are on, so this also shows that cancelling the input comes before any
    // confirmation or backup.
    Switches(true, true);
    const std::string statusBefore = StatusLeft();
    for (int id : {app::ids::IDB_SECTION_NEW, app::ids::IDB_KEY_NEW}) {
        SCOPED_TRACE(id);
        // One answer per round is enough, because a cancelled input leads to no further dialog.
        Answers().Answer(2);
        Press(id);
        EXPECT_EQ(File(), kFile);
        EXPECT_FALSE(Exists(kControlBak));
        EXPECT_EQ(StatusLeft(), statusBefore);
    }
}

}  // namespace
