// The writing commands by table: which questions come and in which order, what is said, and
// what the file holds afterwards.
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "editor/editor_fixture.h"

using editor::Answer;

// GCC 12 warns of the members a designated initializer leaves to their defaults.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

// Two sections, so that a write to [s] can be seen to leave [t] alone. Once the file is open, k of
// [s] is the entry the commands work on.
constexpr std::string_view kFile = "[s]\r\nk=v\r\nj=w\r\n[t]\r\nx=1\r\n";
// The same file in the form of Summary(): entries parted by blanks, sections by a bar.
constexpr std::string_view kUnchanged = "[s] k=v j=w | [t] x=1";

enum class Command { kSave, kDeleteKey, kDeleteSection, kAddKey, kAddSection, kPaste };

// The defaults stand for a run without confirmations on a writable file with nothing typed, and a
// row names just what differs. Designators must follow the order of the members, so moving a
// member means moving it in the rows too.
struct WriteCase {
    const char* name;
    Command command;
    bool confirm = false;
    bool readOnly = false;
    std::optional<std::string> edited;    // the new value typed (kSave)
    std::optional<std::string> typed;     // the new section's name (kAddSection)
    std::optional<editor::TypedKey> key;  // the new key (kAddKey)
    // May be shorter than the list of questions: the view says Yes when nothing is queued, and so
    // the confirmed deletions queue no answer.
    std::vector<Answer> answers;
    std::vector<std::string> log;  // questions and messages in order
    std::string after;             // Summary() of the file
};

void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << c.name;
}

editor::TypedKey Key(const char* key, const char* value) {
    return editor::TypedKey{std::string_view(key), std::string_view(value)};
}

// The rows also fix the order of the checks. A read-only file is refused before any question, and
// " lead" before the confirmation, because its leading blank would be lost on reading. A name can
// be checked only once it is typed, so "new section?" comes before ERR_DUP_SECTION. Names are
// compared without brackets, outer blanks or case: "[T]" and " t " both meet the section t, and
// "J" meets the key j. A key left without a value is written with the text Null String.
const WriteCase kWriteCases[] = {
    {.name = "save_untouched_writes_nothing",
     .command = Command::kSave,
     .log = {},
     .after = std::string(kUnchanged)},
    {.name = "save_edited",
     .command = Command::kSave,
     .edited = "new",
     .after = "[s] k=new j=w | [t] x=1"},
    {.name = "save_confirmed",
     .command = Command::kSave,
     .confirm = true,
     .edited = "new",
     .answers = {Answer::Yes},
     .log = {"save? CASE.INI"},
     .after = "[s] k=new j=w | [t] x=1"},
    {.name = "save_declined",
     .command = Command::kSave,
     .confirm = true,
     .edited = "new",
     .answers = {Answer::No},
     .log = {"save? CASE.INI"},
     .after = std::string(kUnchanged)},
    {.name = "save_read_only_asks_nothing",
     .command = Command::kSave,
     .confirm = true,
     .readOnly = true,
     .edited = "new",
     .log = {"ERR_READ_ONLY"},
     .after = std::string(kUnchanged)},
    {.name = "save_of_a_value_no_file_gives_back",
     .command = Command::kSave,
     .confirm = true,
     .edited = " lead",
     .log = {"ERR_VALUE_REFUSED"},
     .after = std::string(kUnchanged)},
    {.name = "delete_key_confirmed",
     .command = Command::kDeleteKey,
     .confirm = true,
     .log = {"delete key? k"},
     .after = "[s] j=w | [t] x=1"},
    {.name = "delete_key_declined",
     .command = Command::kDeleteKey,
     .confirm = true,
     .answers = {Answer::No},
     .log = {"delete key? k"},
     .after = std::string(kUnchanged)},
    {.name = "delete_key_read_only",
     .command = Command::kDeleteKey,
     .confirm = true,
     .readOnly = true,
     .log = {"ERR_READ_ONLY"},
     .after = std::string(kUnchanged)},
    {.name = "delete_section_without_confirmation",
     .command = Command::kDeleteSection,
     .log = {},
     .after = "[t] x=1"},
    {.name = "delete_section_confirmed",
     .command = Command::kDeleteSection,
     .confirm = true,
     .log = {"delete section? s"},
     .after = "[t] x=1"},
    {.name = "add_section",
     .command = Command::kAddSection,
     .typed = "u",
     .log = {"new section?"},
     .after = "[s] k=v j=w | [t] x=1 | [u]"},
    {.name = "add_section_cancelled",
     .command = Command::kAddSection,
     .log = {"new section?"},
     .after = std::string(kUnchanged)},
    {.name = "add_section_listed_already",
     .command = Command::kAddSection,
     .typed = "[T]",
     .log = {"new section?", "ERR_DUP_SECTION"},
     .after = std::string(kUnchanged)},
    {.name = "add_section_blanks_make_no_other_name",
     .command = Command::kAddSection,
     .typed = " t ",
     .log = {"new section?", "ERR_DUP_SECTION"},
     .after = std::string(kUnchanged)},
    {.name = "add_section_read_only_asks_nothing",
     .command = Command::kAddSection,
     .readOnly = true,
     .typed = "u",
     .log = {"ERR_READ_ONLY"},
     .after = std::string(kUnchanged)},
    {.name = "add_key",
     .command = Command::kAddKey,
     .key = Key("n", "1"),
     .log = {"new key? [s]"},
     .after = "[s] k=v j=w n=1 | [t] x=1"},
    {.name = "add_key_without_value_gets_the_null_string",
     .command = Command::kAddKey,
     .key = Key("n", ""),
     .log = {"new key? [s]"},
     .after = "[s] k=v j=w n=Null String | [t] x=1"},
    {.name = "add_key_listed_already",
     .command = Command::kAddKey,
     .key = Key("J", "2"),
     .log = {"new key? [s]", "ERR_DUP_KEY"},
     .after = std::string(kUnchanged)},
    {.name = "add_key_no_write_can_make",
     .command = Command::kAddKey,
     .key = Key("[x", "2"),
     .log = {"new key? [s]", "ERR_KEY_NAME"},
     .after = std::string(kUnchanged)},
    {.name = "add_key_cancelled",
     .command = Command::kAddKey,
     .log = {"new key? [s]"},
     .after = std::string(kUnchanged)},
    {.name = "paste_without_text",
     .command = Command::kPaste,
     .log = {"paste refused", "ERR_CLIPBOARD_EMPTY"},
     .after = std::string(kUnchanged)},
};

class WriteCommandTest : public EditorTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(WriteCommandTest, AsksSaysAndWrites) {
    const WriteCase& c = GetParam();
    Open("CASE.INI", kFile);
    // One flag drives the three switches, as a row runs a single command and so needs no more than
    // one of them.
    const std::int16_t on = c.confirm ? 1 : 0;
    settings::Settings.ConfirmOnEntrySave = on;
    settings::Settings.ConfirmOnEntryDelete = on;
    settings::Settings.ConfirmOnSectionDelete = on;
    // After Open, so the editor meets the read-only file when it comes to write.
    if (c.readOnly) {
        MakeReadOnly("CASE.INI");
    }
    view_.answers.assign(c.answers.begin(), c.answers.end());
    // An empty optional means that the edit was not touched, which is not the same as an empty
    // value typed.
    view_.typed = c.edited;
    view_.typedSection = c.typed;
    view_.typedKey = c.key;
    // Makes the paste row fail for want of text; the other commands do not paste.
    view_.clipboardHasText = false;

    switch (c.command) {
        case Command::kSave:
            editor_.SaveValue();
            break;
        case Command::kDeleteKey:
            editor_.DeleteKey();
            break;
        case Command::kDeleteSection:
            editor_.DeleteSection();
            break;
        case Command::kAddKey:
            editor_.AddKey();
            break;
        case Command::kAddSection:
            editor_.AddSection();
            break;
        case Command::kPaste:
            editor_.PasteValue();
            break;
    }
    // Compared as a whole, so a question too many, one too few or two in the wrong order all fail
    // here.
    EXPECT_EQ(view_.log, c.log);
    EXPECT_EQ(Summary("CASE.INI"), c.after);
    // An answer left over means that a question the row expected was not asked.
    EXPECT_TRUE(view_.answers.empty()) << "every answer was asked for";
}

INSTANTIATE_TEST_SUITE_P(Cases, WriteCommandTest, ::testing::ValuesIn(kWriteCases),
                         [](const auto& param) { return std::string(param.param.name); });

// With backups on, the confirmation comes first and the backup question only when no copy can
// be made; declining it writes nothing.
struct BackupCase {
    const char* name;
    // True puts a directory at the place of the copy.
    bool backupFails;
    std::vector<Answer> answers;
    std::vector<std::string> log;
    // Whether the new value reaches the file.
    bool written;
};

void PrintTo(const BackupCase& c, std::ostream* os) {
    *os << c.name;
}

// The answers are in the order of the questions, confirmation first. In the last row a single No
// ends the save, and although no copy could have been made, "backup failed?" is not asked.
const BackupCase kBackupCases[] = {
    {"copy_made", false, {Answer::Yes}, {"save? CASE.INI"}, true},
    {"no_copy_go_on", true, {Answer::Yes, Answer::Yes}, {"save? CASE.INI", "backup failed?"}, true},
    {"no_copy_stop", true, {Answer::Yes, Answer::No}, {"save? CASE.INI", "backup failed?"}, false},
    {"declined_before_the_backup", true, {Answer::No}, {"save? CASE.INI"}, false},
};

class BackupOrderTest : public EditorTest, public ::testing::WithParamInterface<BackupCase> {};

TEST_P(BackupOrderTest, ConfirmationThenBackup) {
    const BackupCase& c = GetParam();
    Open("CASE.INI", kFile);
    settings::Settings.ConfirmOnEntrySave = 1;
    // Set together with the confirmation, so that both could ask and their order shows in the log.
    settings::Settings.BackupFiles = 1;
    if (c.backupFails) {
        // A directory where the copy would go: no copy can be made.
        std::filesystem::create_directory(Host("CASE.BAK"));
    }
    view_.answers.assign(c.answers.begin(), c.answers.end());
    view_.typed = "new";
    editor_.SaveValue();
    EXPECT_EQ(view_.log, c.log);
    EXPECT_EQ(Summary("CASE.INI"), c.written ? "[s] k=new j=w | [t] x=1" : kUnchanged);
    // Follows backupFails alone, because the one row where a copy can be made also confirms the
    // save. A directory of that name is no regular file.
    EXPECT_EQ(std::filesystem::is_regular_file(Host("CASE.BAK")), !c.backupFails);
    // The copy is named only once it is tried, after the confirmation.
    EXPECT_EQ(editor_.State().BackupPath.view(),
              c.answers.front() == Answer::Yes ? "C:\\WINDOWS\\CASE.BAK" : "");
}

INSTANTIATE_TEST_SUITE_P(Cases, BackupOrderTest, ::testing::ValuesIn(kBackupCases),
                         [](const auto& param) { return std::string(param.param.name); });

// A save of WIN.INI tells the other programs whether or not it changed the file, through the
// one broadcaster every write uses.
class CountingBroadcaster : public profile::ProfileBroadcaster {
  public:
    // The prefix keeps the notice for the section [fonts], "winini fonts", apart from the "fonts"
    // of FontChanged.
    void WinIniChanged(std::string_view section) override {
        notices.push_back("winini " + std::string(section));
    }
    void FontChanged() override { notices.push_back("fonts"); }
    // Both kinds in one vector, so their order can be compared as well.
    std::vector<std::string> notices;
};

struct NoticeCase {
    const char* name;
    const char* section;
    // Empty when the value is saved as it was read.
    std::optional<std::string> edited;
    std::vector<std::string> notices;
};

void PrintTo(const NoticeCase& c, std::ostream* os) {
    *os << c.name;
}

// The rows come in pairs with the same notices, whether or not the value changed. A save in
// [fonts] sends a second notice, after the one for the section.
const NoticeCase kNoticeCases[] = {
    {"changed", "windows", "new", {"winini windows"}},
    {"unchanged", "windows", std::nullopt, {"winini windows"}},
    {"fonts_changed", "fonts", "new", {"winini fonts", "fonts"}},
    {"fonts_unchanged", "fonts", std::nullopt, {"winini fonts", "fonts"}},
};

class WinIniNoticeTest : public EditorTest, public ::testing::WithParamInterface<NoticeCase> {
  protected:
    // The broadcaster set in the test is local to its body, so the pointer to it must not stay
    // behind for later tests. Doing this in the destructor covers a body left early by an ASSERT
    // as well.
    ~WinIniNoticeTest() override { profile::SetProfileBroadcaster(nullptr); }
};

TEST_P(WinIniNoticeTest, GoOneWay) {
    const NoticeCase& c = GetParam();
    Open("WIN.INI", "[fonts]\r\nArial=arial.ttf\r\n[windows]\r\nload=x\r\n");
    // A negative result means that the section is not in the list, and the save would then go to
    // some other entry.
    ASSERT_GE(view_.Fake(editor::ids::IDC_SECTIONS).SelectEntry("[" + std::string(c.section) + "]"),
              0);
    // Selecting in the list does not tell the editor by itself; this call makes it take up the
    // section.
    editor_.SectionSelected();
    CountingBroadcaster broadcaster;
    // Set after the file is open and the section chosen, so what is counted comes from the save.
    profile::SetProfileBroadcaster(&broadcaster);
    view_.typed = c.edited;
    editor_.SaveValue();
    // The order counts too: the notice for the section comes before the one for the fonts.
    EXPECT_EQ(broadcaster.notices, c.notices);
}

INSTANTIATE_TEST_SUITE_P(Cases, WinIniNoticeTest, ::testing::ValuesIn(kNoticeCases),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
