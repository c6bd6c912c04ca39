// Every refusal: its exit code, a message on standard error, and the file as it was (same bytes,
// same inode, no temporary file left).

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "platform/ini/directory_lock.h"
#include "platform/ini/line_limit.h"

namespace {

namespace fs = std::filesystem;

// Sends the tool requests it has to turn down and compares the file before and after. The table
// holds refusals that follow from the arguments, the input or a name that does not exist. Refusals
// that depend on a prepared state have tests of their own: file modes, another user, a directory
// in place of the file, a huge file, a size limit, a held lock. The last test covers writes that
// find nothing to change, which succeed normally and get a code of their own on request. This text
// is what has to survive.
constexpr const char* kFile = "[boot]\r\nshell=progman.exe\r\n";

struct Refusal {
    const char* name;
    std::vector<std::string> args;
    // Standard input of the tool; it matters to the rows that run apply or give "-" as the value.
    std::string input;
    int code;
    const char* message;  // a part of what standard error says
};

const Refusal kRefusals[] = {
    {"key_with_equals",
     {"set", "A.INI", "boot", "a=b", "1"},
     "",
     4,
     "key name \"a=b\" would not read back as written: holds \"=\""},
    {"key_empty",
     {"set", "A.INI", "boot", "  ", "1"},
     "",
     4,
     "key name \"  \" would not read back as written: empty"},
    {"key_comment",
     {"set", "A.INI", "boot", ";k", "1"},
     "",
     4,
     "\";k\" would not read back as written: begins with \";\""},
    {"key_bracket",
     {"set", "A.INI", "boot", "[k", "1"},
     "",
     4,
     "\"[k\" would not read back as written: begins with \"[\""},
    {"value_blank_around",
     {"set", "A.INI", "boot", "shell", " x"},
     "",
     4,
     "value \" x\" would not read back as written: has blanks"},
    {"value_line_break",
     {"set", "A.INI", "boot", "shell", "a\rb"},
     "",
     4,
     "would not read back as written: holds a line break"},
    {"section_too_long",
     {"set", "A.INI", std::string(platform::ini::kMaxLineLength, 's'), "k", "1"},
     "",
     4,
     "would not read back as written: longer than a line the engine reads"},
    {"section_line_break",
     {"set", "A.INI", "a\nb", "k", "1"},
     "",
     4,
     "section name \"a\nb\" would not read back as written: holds a line break"},
    {"delete_key_with_equals",
     {"del", "A.INI", "boot", "shell=progman.exe"},
     "",
     4,
     "key name \"shell=progman.exe\" would not read back as written: holds \"=\""},
    {"section_empty",
     {"set", "A.INI", "", "k", "1"},
     "",
     4,
     "section name \"\" would not read back as written: empty"},
    {"stdin_two_lines", {"set", "A.INI", "boot", "shell", "-"}, "a\nb\n", 11, "more than one"},
    {"stdin_empty", {"set", "A.INI", "boot", "shell", "-"}, "", 11, "no value"},
    {"apply_unknown_edit",
     {"apply", "A.INI"},
     "set\tboot\tshell\tx\nput\tboot\tk\tv\n",
     11,
     "line 2: unknown edit"},
    {"apply_short_set", {"apply", "A.INI"}, "\nset\tboot\tshell\n", 11, "line 2: set needs"},
    {"apply_long_del", {"apply", "A.INI"}, "del\ta\tb\tc\n", 11, "line 1: del takes"},
    {"apply_refused_edit",
     {"apply", "A.INI"},
     "set\tboot\tshell\tx\ndel\tboot\tk\n\nset\tboot\tk=\tv\n",
     4,
     "line 4: key name \"k=\" would not read back as written: holds \"=\""},
    {"apply_refused_after_empty_lines",
     {"apply", "A.INI"},
     "\n\r\nset\tboot\tk=\tv\n",
     4,
     "line 3: key name \"k=\""},
    {"get_missing_key", {"get", "A.INI", "boot", "nokey"}, "", 1, "no key \"nokey\""},
    {"get_missing_section",
     {"get", "A.INI", "nosec", "shell"},
     "",
     1,
     "A.INI: no section [nosec]\n"},
    {"get_missing_file_says_where",
     {"get", "NONE.INI", "boot", "shell"},
     "",
     3,
     "NONE.INI (looked for /"},
    {"write_to_stdin", {"set", "-", "boot", "shell", "x"}, "", 8, "-: not a regular file"},
    {"apply_to_dev_stdin", {"apply", "/dev/stdin"}, "", 8, "/dev/stdin: not a regular file"},
    {"section_option_for_get", {"get", "--key", "A.INI", "boot", "shell"}, "", 2, "are for find"},
    {"json_for_get", {"get", "--json", "A.INI", "boot", "shell"}, "", 2, "for dump, find and diff"},
    {"diff_missing_file", {"diff", "A.INI", "NONE.INI"}, "", 3, "no such file"},
    {"find_without_file", {"find", "x"}, "", 2, "wrong number"},
    {"keys_missing_section", {"keys", "A.INI", "nosec"}, "", 1, "no section [nosec]"},
    {"get_missing_file", {"get", "NONE.INI", "boot", "shell"}, "", 3, "no such file"},
    {"sections_missing_file", {"sections", "NONE.INI"}, "", 3, "no such file"},
    {"dump_missing_file", {"dump", "NONE.INI"}, "", 3, "no such file"},
    {"set_missing_directory", {"set", "C:\\NODIR\\A.INI", "s", "k", "v"}, "", 5, "no such"},
    {"get_missing_drive", {"get", "Q:\\A.INI", "s", "k"}, "", 5, "no such"},
    {"unknown_command", {"put", "A.INI"}, "", 2, "unknown command"},
    {"unknown_option", {"get", "--frobnicate", "A.INI", "s", "k"}, "", 2, "unknown option"},
    {"too_few_operands", {"set", "A.INI", "boot", "shell"}, "", 2, "wrong number"},
    {"too_many_operands", {"keys", "A.INI", "boot", "x"}, "", 2, "wrong number"},
    {"int_for_set", {"set", "--int", "A.INI", "boot", "shell", "1"}, "", 2, "for get"},
    {"changed_exit_for_get", {"get", "--changed-exit", "A.INI", "boot", "shell"}, "", 2, "for set"},
    {"int_default_not_a_number",
     {"get", "--int", "--default", "x", "A.INI", "b", "k"},
     "",
     2,
     "whole number"},
    {"no_command", {}, "", 2, "no command"},
};

void PrintTo(const Refusal& c, std::ostream* os) {
    *os << c.name;
}

class RefusalTest : public CliTest, public ::testing::WithParamInterface<Refusal> {};

TEST_P(RefusalTest, ExitsWithItsCodeAndLeavesTheFile) {
    const Refusal& c = GetParam();
    Put("A.INI", kFile);
    // Equal bytes alone would not reveal a file replaced by an identical copy; the copy would have
    // another inode.
    const ino_t inode = Inode("A.INI");
    const CliRun r = RunCli(c.args, WithInput(c.input));
    EXPECT_EQ(r.exitCode, c.code) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // A script that captures the output gets nothing it could mistake for an answer.
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(Disk("A.INI"), kFile);
    EXPECT_EQ(Inode("A.INI"), inode) << "the file was written again";
    // Also shows that rows naming NONE.INI did not create it.
    EXPECT_EQ(Entries(), std::vector<std::string>{"A.INI"});
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusalTest, ::testing::ValuesIn(kRefusals),
                         [](const ::testing::TestParamInfo<Refusal>& i) {
                             // The names become part of the test names, so they must be unique and
                             // hold only letters, digits and underscores.
                             return std::string(i.param.name);
                         });

// Writes of every kind to a file without write bits: refused, even for root.
TEST_F(CliTest, ReadOnlyFileIsRefusedByEveryWrite) {
    Put("A.INI", kFile);
    ::chmod(Host("A.INI").c_str(), 0444);
    // The kinds differ in what they touch: an existing key, a new section, one key, a whole
    // section. Each would change the file, which matters because a write without effect is not
    // refused, as the end of this test shows.
    const std::vector<std::vector<std::string>> writes = {
        {"set", "A.INI", "boot", "shell", "x"},
        {"set", "A.INI", "new", "k", "v"},
        {"del", "A.INI", "boot", "shell"},
        {"del", "A.INI", "boot"},
    };
    for (const auto& args : writes) {
        const CliRun r = RunCli(args);
        EXPECT_EQ(r.exitCode, 6) << args[0] << " " << args[2] << ": " << r.err;
        EXPECT_NE(r.err.find("read-only"), std::string::npos) << r.err;
        EXPECT_EQ(Disk("A.INI"), kFile);
    }
    // Run apart from the list because apply takes its edits from standard input.
    const CliRun apply = RunCli({"apply", "A.INI"}, WithInput("del\tboot\n"));
    EXPECT_EQ(apply.exitCode, 6) << apply.err;
    // Nothing to change is no write, and no refusal.
    EXPECT_EQ(RunCli({"set", "A.INI", "boot", "shell", "progman.exe"}).exitCode, 0);
    EXPECT_EQ(Disk("A.INI"), kFile);
    EXPECT_EQ(Entries(), std::vector<std::string>{"A.INI"});
}

// A file the user may not write, for a user who is not root.
TEST_F(CliTest, FileOfAnotherUserIsReadOnly) {
    // A returned text is the reason the tool cannot be run as the other user here; it becomes the
    // skip message.
    if (const auto why = WhyNobodyCannotRunCli()) {
        GTEST_SKIP() << *why;
    }
    // The directory is opened to all, so the other user could create or replace files there. Only
    // the missing write bit on A.INI itself is left to cause the refusal. The directories above
    // need 0755 so that this user can reach the file at all.
    Put("A.INI", kFile);
    ::chmod(Host("A.INI").c_str(), 0644);
    ::chmod(prefix_.WindowsDir().c_str(), 0777);
    ::chmod(prefix_.DriveC().c_str(), 0755);
    ::chmod(prefix_.Prefix().c_str(), 0755);
    const CliRun r = RunCli({"set", Host("A.INI").string(), "boot", "shell", "x"}, AsNobody());
    EXPECT_EQ(r.exitCode, 6) << r.err;
    EXPECT_EQ(Disk("A.INI"), kFile);
    // Mode 0644 still lets others read. This also shows that the write failed for lack of
    // permission and not because the path was out of reach.
    const CliRun read = RunCli({"get", Host("A.INI").string(), "boot", "shell"}, AsNobody());
    EXPECT_EQ(read.exitCode, 0) << read.err;
    EXPECT_EQ(read.out, "progman.exe\n");
}

// With mode 0600 the other user can neither read nor write the file. The set expects 8 and not 6:
// it has to read the content before it can edit it, so the failed read is what gets reported. The
// open directory means a new file could be put in its place, and the last check shows that this
// did not happen.
TEST_F(CliTest, FileThatCannotBeReadIsNeitherReadNorWritten) {
    if (const auto why = WhyNobodyCannotRunCli()) {
        GTEST_SKIP() << *why;
    }
    Put("A.INI", kFile);
    ::chmod(Host("A.INI").c_str(), 0600);
    ::chmod(prefix_.WindowsDir().c_str(), 0777);
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"get", Host("A.INI").string(), "boot", "shell"},
             {"set", Host("A.INI").string(), "boot", "shell", "x"},
             {"dump", Host("A.INI").string()}}) {
        const CliRun r = RunCli(args, AsNobody());
        EXPECT_EQ(r.exitCode, 8) << args[0] << ": " << r.err;
        EXPECT_NE(r.err.find("cannot be read"), std::string::npos) << r.err;
    }
    EXPECT_EQ(Disk("A.INI"), kFile);
}

// The name exists but is no file, so the answer is 8 and not the code 3 of a missing file, and set
// must not replace the directory.
TEST_F(CliTest, DirectoryInPlaceOfTheFileIsUnreadable) {
    fs::create_directories(Host("DIR.INI"));
    for (const auto& args :
         std::vector<std::vector<std::string>>{{"get", "DIR.INI", "boot", "shell"},
                                               {"set", "DIR.INI", "boot", "shell", "x"},
                                               {"sections", "DIR.INI"}}) {
        const CliRun r = RunCli(args);
        EXPECT_EQ(r.exitCode, 8) << args[0] << ": " << r.err;
    }
    EXPECT_TRUE(fs::is_directory(Host("DIR.INI")));
}

// A file above the engine's limit is refused from its size alone: a sparse file, never read.
TEST_F(CliTest, FileTooLargeIsRefusedWithoutReadingIt) {
    Put("BIG.INI", kFile);
    std::error_code ec;
    // Extends the 27 bytes of kFile to 5 GiB without storing the added zeros, where the file
    // system supports that. The error_code overload turns a failure into a skip instead of an
    // exception, and the ull suffix keeps the shift from overflowing an int.
    fs::resize_file(Host("BIG.INI"), 5ull << 30, ec);
    if (ec) {
        GTEST_SKIP() << "no sparse file here: " << ec.message();
    }
    for (const auto& args :
         std::vector<std::vector<std::string>>{{"get", "BIG.INI", "boot", "shell"},
                                               {"keys", "BIG.INI", "boot"},
                                               {"set", "BIG.INI", "boot", "shell", "x"},
                                               {"del", "BIG.INI", "boot"}}) {
        const CliRun r = RunCli(args);
        EXPECT_EQ(r.exitCode, 7) << args[0] << ": " << r.err;
        EXPECT_NE(r.err.find("too large"), std::string::npos) << r.err;
    }
    // The size would differ if a write had truncated or replaced the file.
    EXPECT_EQ(fs::file_size(Host("BIG.INI")), 5ull << 30);
    EXPECT_EQ(Entries(), std::vector<std::string>{"BIG.INI"});
}

// A full disk: the write fails with its own code instead of the process being killed by
// SIGXFSZ, and the file is as it was.
TEST_F(CliTest, FullDiskFailsTheWriteAndKeepsTheFile) {
    Put("A.INI", kFile);
    const CliRun r = RunCli({"set", "A.INI", "boot", "shell", std::string(200, 'x')}, [] {
        CliOptions o;
        // The limit stands in for the full disk. The file now has 27 bytes and fits, but the
        // edited one would need 216: 8 for the section line and 208 for the key, the 200
        // characters and the line end. The write thus breaks off partway.
        o.fileSizeLimit = 64;
        return o;
    }());
    // The system's default on exceeding the limit is to kill the process. A signal of 0 shows that
    // the tool got an error back and could report it itself.
    EXPECT_EQ(r.signal, 0) << "killed by signal " << r.signal;
    EXPECT_EQ(r.exitCode, 9) << r.err;
    EXPECT_NE(r.err.find("could not be written"), std::string::npos) << r.err;
    EXPECT_EQ(Disk("A.INI"), kFile);
    // The partly written data must not stay behind under another name.
    EXPECT_EQ(Entries(), std::vector<std::string>{"A.INI"});
}

// Another writer holding the lock longer than a writer waits: the write gives up with its own
// code and changes nothing.
TEST_F(CliTest, LockHeldByAnotherWriterTimesOut) {
    Put("A.INI", kFile);
    // Taken by the test process on the directory, not on the file, before the tool starts. The
    // variable has to live until the tool has finished, or the lock would be gone before the wait
    // runs out.
    const auto lock = platform::ini::DirectoryLock::Acquire(prefix_.WindowsDir());
    ASSERT_TRUE(lock.has_value());
    const CliRun r = RunCli({"apply", "A.INI"}, WithInput("set\tboot\tshell\tx\n"));
    EXPECT_EQ(r.exitCode, 10) << r.err;
    EXPECT_NE(r.err.find("another program is writing"), std::string::npos) << r.err;
    EXPECT_EQ(Disk("A.INI"), kFile);
    // Reads take no lock.
    EXPECT_EQ(RunCli({"get", "A.INI", "boot", "shell"}).out, "progman.exe\n");
}

// With --changed-exit a write that finds the file as asked exits 12 and does not write it.
TEST_F(CliTest, ChangedExitTellsChangedFromUnchanged) {
    struct Step {
        std::vector<std::string> args;
        std::string input;
        int code;
    };
    // The steps share one file and build on each other, so their order matters. Setting cmd.exe
    // gives 0 the first time and 12 the second. What counts is the result and not the edits:
    // setting k and deleting it within one apply gives 12, while the same two edits as separate
    // steps give 0 each. Deleting from a file that does not exist is also no change.
    const std::vector<Step> steps = {
        {{"set", "A.INI", "boot", "shell", "progman.exe"}, "", 12},
        {{"set", "A.INI", "boot", "shell", "cmd.exe"}, "", 0},
        {{"set", "A.INI", "boot", "shell", "cmd.exe"}, "", 12},
        {{"del", "A.INI", "boot", "nokey"}, "", 12},
        {{"del", "A.INI", "nosection"}, "", 12},
        {{"apply", "A.INI"}, "set\tboot\tshell\tcmd.exe\ndel\tx\n", 12},
        {{"apply", "A.INI"}, "set\tboot\tk\tv\ndel\tboot\tk\n", 12},
        {{"apply", "A.INI"}, "set\tboot\tk\tv\n", 0},
        {{"del", "A.INI", "boot", "k"}, "", 0},
        {{"del", "GONE.INI", "boot"}, "", 12},
    };
    Put("A.INI", kFile);
    for (const Step& s : steps) {
        // Taken anew before each step, since the steps that exit 0 change the file.
        const std::string before = Disk("A.INI");
        const ino_t inode = Inode("A.INI");
        std::vector<std::string> args = s.args;
        // Added last, so the option is also accepted after the operands.
        args.push_back("--changed-exit");
        const CliRun r = RunCli(args, WithInput(s.input));
        EXPECT_EQ(r.exitCode, s.code) << s.args[0] << " " << s.args.back() << ": " << r.err;
        if (s.code == 12) {
            EXPECT_EQ(Disk("A.INI"), before);
            EXPECT_EQ(Inode("A.INI"), inode) << "an unchanged file was written again";
        }
        // Without the option the same outcome is a plain success.
    }
    // The only lasting change is the new shell value; k was added and removed again.
    EXPECT_EQ(Disk("A.INI"), "[boot]\r\nshell=cmd.exe\r\n");
    EXPECT_EQ(RunCli({"set", "A.INI", "boot", "shell", "cmd.exe"}).exitCode, 0);
    // The delete that found no file must not have created an empty one.
    EXPECT_FALSE(fs::exists(Host("GONE.INI")));
}

}  // namespace
