// find and diff as a user runs them: exactly what they print, and their exit codes, on files
// with CR LF, LF and UTF-16 text, which they never change.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cli_fixture.h"
#include "support/utf16_file.h"

namespace {

using nlohmann::json;

// Holds the awkward cases: a second "shell" in the same section, a second [boot] in another case,
// and a value with a tab inside. The later namesakes carry texts that would show up in the results
// if they were read.
constexpr const char* kBefore =
    "; Shell\n[Boot]\nSHELL = progman.exe\nshell=hidden.exe\nDisplay=VGA shell\n"
    "[ShellExt]\n[Desk]\nwall=a\tb\n[boot]\nx=shell\n";
// [BOOT] and [desk] differ from kBefore in case only, so they must be matched with [Boot] and
// [Desk]. [Desk] has no other difference and must not appear in the diff, [ShellExt] is gone, and
// [Fresh] is new.
constexpr const char* kAfter =
    "[BOOT]\nshell=cmd.exe\nDisplay=VGA shell\nnew=1\n[desk]\nwall=a\tb\n[Fresh]\nk=v\n";

// The file's bytes for each form: "\n" standing for CR LF or LF, or the text as UTF-16LE with
// CR LF.
struct Form {
    const char* name;
    std::string (*bytes)(std::string_view text);
};

// Each byte becomes one UTF-16 unit, which is right for the ASCII texts above. The step through
// unsigned char keeps a byte past 0x7F from being sign-extended where char is signed.
std::string Utf16(std::string_view text) {
    std::u16string units;
    for (const char c : WithEol(text, "\r\n")) {
        units += static_cast<char16_t>(static_cast<unsigned char>(c));
    }
    return Utf16Le(units);
}

// The cases hold one expected output for all three forms, so neither line ends nor encoding may
// show in what the tool prints.
const Form kForms[] = {
    {"crlf", [](std::string_view t) { return WithEol(t, "\r\n"); }},
    {"lf", [](std::string_view t) { return WithEol(t, "\n"); }},
    {"utf16", Utf16},
};

struct Case {
    const char* name;
    std::vector<std::string> args;
    int code;
    std::string out;
};

// GoogleTest finds this overload by the argument's type and prints the case's name in place of the
// raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// find exits with 0 for a hit and 1 for none, diff with 0 for equal files and 1 for a difference.
// A hit on a section name prints no key or value. In "diff" the changed key appears as SHELL on
// both lines, the spelling of the first file, though the second writes "shell".
const Case kCases[] = {
    {"find_every_field",
     {"find", "sHeLl", "B.INI"},
     0,
     "B.INI\tBoot\tSHELL\tprogman.exe\nB.INI\tBoot\tDisplay\tVGA shell\nB.INI\tShellExt\n"},
    {"find_sections", {"find", "--section", "SHELL", "B.INI"}, 0, "B.INI\tShellExt\n"},
    {"find_keys_and_values",
     {"find", "--key", "--value", "a", "B.INI"},
     0,
     "B.INI\tBoot\tSHELL\tprogman.exe\nB.INI\tBoot\tDisplay\tVGA shell\n"
     "B.INI\tDesk\twall\ta\tb\n"},
    {"find_later_namesakes_not_read", {"find", "hidden", "B.INI"}, 1, ""},
    {"find_in_two_files",
     {"find", "--value", "cmd", "B.INI", "A.INI"},
     0,
     "A.INI\tBOOT\tshell\tcmd.exe\n"},
    {"diff",
     {"diff", "B.INI", "A.INI"},
     1,
     "  [Boot]\n- SHELL=progman.exe\n+ SHELL=cmd.exe\n+ new=1\n- [ShellExt]\n+ [Fresh]\n"
     "+ k=v\n"},
    {"diff_same", {"diff", "B.INI", "B.INI"}, 0, ""},
};

class FindDiffTest : public CliTest,
                     public ::testing::WithParamInterface<std::tuple<Case, Form>> {};

TEST_P(FindDiffTest, PrintsExactlyAndChangesNothing) {
    const auto& [c, form] = GetParam();
    const std::string before = form.bytes(kBefore);
    const std::string after = form.bytes(kAfter);
    Put("B.INI", before);
    Put("A.INI", after);
    const CliRun r = RunCli(c.args);
    EXPECT_EQ(r.exitCode, c.code) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(Disk("B.INI"), before);
    EXPECT_EQ(Disk("A.INI"), after);
    // Neither command may leave another file beside the two.
    EXPECT_EQ(Entries(), (std::vector<std::string>{"A.INI", "B.INI"}));
}

// Seven cases in three forms make 21 tests. The names are joined with underscores, as in
// "diff_same_utf16", because GoogleTest allows only letters, digits and underscores and wants each
// name to be unique.
INSTANTIATE_TEST_SUITE_P(Commands, FindDiffTest,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::ValuesIn(kForms)),
                         [](const ::testing::TestParamInfo<std::tuple<Case, Form>>& i) {
                             return std::string(std::get<0>(i.param).name) + "_" +
                                    std::get<1>(i.param).name;
                         });

TEST_F(CliTest, FindAndDiffGiveTheirJson) {
    Put("B.INI", WithEol(kBefore, "\r\n"));
    Put("A.INI", WithEol(kAfter, "\r\n"));
    // The search text is not valid UTF-8 and matches no key, so this must end as a plain "not
    // found" with 1.
    const CliRun find = RunCli({"find", "--json", "--key", "sh\xE9", "B.INI"});
    EXPECT_EQ(find.exitCode, 1) << find.err;
    Put("C.INI", "[Caf\xE9]\r\nk=sh\xE9ll\r\n");
    const CliRun hits = RunCli({"find", "--json", "SH", "C.INI", "B.INI"});
    ASSERT_EQ(hits.exitCode, 0) << hits.err;
    std::vector<json> lines;
    std::size_t start = 0;
    while (start < hits.out.size()) {
        const std::size_t end = hits.out.find('\n', start);
        // Every hit is a JSON object on a line of its own, with no array around them, so the
        // output is parsed line by line.
        lines.push_back(json::parse(hits.out.substr(start, end - start)));
        start = end + 1;
    }
    // One hit is the value in C.INI, and three come from B.INI: the key SHELL, the value of
    // Display and the section ShellExt. They keep the order of the arguments, with C.INI first.
    ASSERT_EQ(lines.size(), 4u) << hits.out;
    EXPECT_EQ(lines[0]["file"], "C.INI");
    EXPECT_EQ(lines[0]["field"], "value");
    // The bytes of "Caf\xE9" are 43 61 66 e9. The text form alone could not give back the last
    // one, so the hex field stands beside it.
    EXPECT_EQ(lines[0]["section_hex"], "436166e9");
    EXPECT_EQ(lines[0]["value_hex"], "7368e96c6c");
    // The whole object is compared, so a section hit must carry no key or value fields.
    EXPECT_EQ(lines[3], json::parse(R"({"file": "B.INI", "field": "section",
                                        "section": "ShellExt"})"));

    const CliRun diff = RunCli({"diff", "--json", "B.INI", "A.INI"});
    EXPECT_EQ(diff.exitCode, 1) << diff.err;
    EXPECT_EQ(json::parse(diff.out), json::parse(R"({"sections": [
        {"name": "Boot", "change": "changed", "keys": [
            {"name": "SHELL", "change": "changed", "before": "progman.exe", "after": "cmd.exe"},
            {"name": "new", "change": "added", "after": "1"}]},
        {"name": "ShellExt", "change": "removed", "keys": []},
        {"name": "Fresh", "change": "added", "keys": [
            {"name": "k", "change": "added", "after": "v"}]}]})"))
        << diff.out;
    const CliRun same = RunCli({"diff", "--json", "A.INI", "A.INI"});
    EXPECT_EQ(same.exitCode, 0);
    EXPECT_EQ(json::parse(same.out), json::parse(R"({"sections": []})"));
}

// A file that cannot be read is reported; the others are still searched, and the failure's code
// is the answer.
TEST_F(CliTest, FindGoesOnPastAFileItCannotRead) {
    Put("A.INI", "[a]\nk=needle\n");
    // The missing file is named first, so the hit in A.INI proves that the search went on after
    // the failure. The exit code is 3 although something was found.
    const CliRun r = RunCli({"find", "needle", "NONE.INI", "A.INI"});
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.out, "A.INI\ta\tk\tneedle\n");
    EXPECT_NE(r.err.find("NONE.INI"), std::string::npos) << r.err;
}

// "-" and /dev/stdin read standard input with the rules of a file.
TEST_F(CliTest, StandardInputIsReadAsAFile) {
    // Besides plain keys, the text has spaces around "=", a number with a letter after it and a
    // second "shell". get must give the first one, --int must read "-3x" as -3, and keys must list
    // both.
    const std::string text = "[Boot]\r\nShell = progman.exe\r\nn=-3x\r\nshell=2\r\n[b]\r\n";
    const struct {
        std::vector<std::string> args;
        std::string out;
    } cases[] = {
        {{"get", "-", "boot", "SHELL"}, "progman.exe\n"},
        {{"get", "--int", "/dev/stdin", "boot", "n"}, "-3\n"},
        {{"get", "--default", "d", "-", "boot", "none"}, "d\n"},
        {{"sections", "-"}, "Boot\nb\n"},
        {{"keys", "-", "boot"}, "Shell\nn\nshell\n"},
        {{"find", "prog", "-"}, "-\tBoot\tShell\tprogman.exe\n"},
        {{"diff", "-", "A.INI"}, "  [Boot]\n- n=-3x\n"},
    };
    // Equals the piped text but for case, the spaces, the second "shell" and the key n. Only n may
    // appear in the diff.
    Put("A.INI", "[boot]\nshell=progman.exe\n[B]\n");
    for (const auto& c : cases) {
        const CliRun r = RunCli(c.args, WithInput(text));
        EXPECT_EQ(r.out, c.out) << c.args[0] << " " << r.err;
    }
    // UTF-16 is recognized on standard input too, not just in files on disk.
    const CliRun dump = RunCli({"dump", "-"}, WithInput(Utf16Le(u"[s]\r\nk=v\r\n")));
    EXPECT_EQ(
        json::parse(dump.out),
        json::parse(R"({"sections": [{"name": "s", "keys": [{"name": "k", "value": "v"}]}]})"));
    const CliRun missing = RunCli({"get", "-", "nosect", "k"}, WithInput(text));
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err, "quintl-ini: -: no section [nosect]\n");
}

// The section "[ ]" is the one an empty name means, as to the profile functions.
TEST_F(CliTest, DeleteOfTheEmptySectionName) {
    Put("A.INI", "[a]\r\nk=1\r\n[ ]\r\nx=2\r\n[b]\r\n");
    const CliRun r = RunCli({"del", "A.INI", ""});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Disk("A.INI"), "[a]\r\nk=1\r\n[b]\r\n");
}

}  // namespace

namespace {

// A read changes nothing on disk: a prefix that does not exist is not made by it, and a host
// path is still read through the drive Z: the prefix would have.
TEST_F(CliTest, ReadsMakeNoPrefix) {
    // Only a path: nothing creates the directory, so its existence later shows whether a command
    // made it.
    const std::filesystem::path fresh = Host("fresh-prefix");
    const std::filesystem::path file = Host("H.INI");
    Put("H.INI", "[a]\nk=v\n");
    const std::string prefix = "--prefix=" + fresh.string();
    const CliRun get = RunCli({prefix, "get", file.string(), "a", "k"});
    EXPECT_EQ(get.out, "v\n") << get.err;
    EXPECT_EQ(RunCli({prefix, "find", "v", file.string()}).exitCode, 0);
    // A bare name is looked up in the Windows directory of the prefix, which is not there. The
    // message must still give the DOS path that was tried.
    const CliRun bare = RunCli({prefix, "get", "NONE.INI", "a", "k"});
    EXPECT_EQ(bare.exitCode, 5);
    EXPECT_NE(bare.err.find("looked for C:\\WINDOWS\\NONE.INI"), std::string::npos) << bare.err;
    EXPECT_FALSE(std::filesystem::exists(fresh)) << "a read made the prefix";
    // The counterpart to the reads: a write does create the prefix, so the check before it looks
    // at the right place.
    EXPECT_EQ(RunCli({prefix, "set", file.string(), "a", "k", "w"}).exitCode, 0);
    EXPECT_TRUE(std::filesystem::exists(fresh / "dosdevices")) << "a write makes it as before";
}

}  // namespace
