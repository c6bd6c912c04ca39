// Every command on files with CR LF, LF and CR-only line ends: what it prints and, for the
// writes, the file's bytes afterwards, exactly.

#include <ostream>
#include <string>
#include <vector>

#include "cli_fixture.h"

namespace {

// Holds every command to one rule: the line ends of the file change neither what is printed nor
// which lines are edited. Each table row spells its expected texts with "\n", WithEol puts in the
// line end under test, and the suite crosses each row with all three. The last test compares dumps
// across the three forms instead of with a fixed text. The expected files are edits of this text,
// so a change here has to be carried into them.
constexpr const char* kFile =
    "; head\n[Boot]\nshell = progman.exe\nKey2=v2\n\n[ desk ]\nWall=\"a b\"  \n; note\n";

struct Case {
    const char* name;
    std::vector<std::string> args;  // FILE is inserted after the command
    std::string input;
    std::string out;    // lines of standard output, always LF
    std::string after;  // the file afterwards, "\n" standing for its line end
};

// Names match without regard to case or outer blanks: "BOOT" and " Shell " find shell in [Boot]. A
// new key goes after the last line of its section that is not blank, so New=1 lands before the
// empty line, but New= in desk lands after "; note". Deleting desk takes its comment along and
// leaves the empty line above it.
const Case kCases[] = {
    {"get", {"get", "BOOT", " Shell "}, "", "progman.exe\n", kFile},
    {"get_raw_quotes", {"get", "Desk", "wall"}, "", "\"a b\"\n", kFile},
    {"sections", {"sections"}, "", "Boot\ndesk\n", kFile},
    {"keys", {"keys", "boot"}, "", "shell\nKey2\n", kFile},
    {"set_existing",
     {"set", "boot", "SHELL", "cmd.exe"},
     "",
     "",
     "; head\n[Boot]\nshell = cmd.exe\nKey2=v2\n\n[ desk ]\nWall=\"a b\"  \n; note\n"},
    {"set_new_key",
     {"set", "boot", "New", "1"},
     "",
     "",
     "; head\n[Boot]\nshell = progman.exe\nKey2=v2\nNew=1\n\n[ desk ]\nWall=\"a b\"  \n; note\n"},
    {"set_new_section",
     {"set", "Fresh", "k", "v"},
     "",
     "",
     "; head\n[Boot]\nshell = progman.exe\nKey2=v2\n\n[ desk ]\nWall=\"a b\"  \n; note\n"
     "[Fresh]\nk=v\n"},
    {"set_from_stdin",
     {"set", "desk", "wall", "-"},
     "C:\\a b\n",
     "",
     "; head\n[Boot]\nshell = progman.exe\nKey2=v2\n\n[ desk ]\nWall=C:\\a b  \n; note\n"},
    {"del_key",
     {"del", "boot", "key2"},
     "",
     "",
     "; head\n[Boot]\nshell = progman.exe\n\n[ desk ]\nWall=\"a b\"  \n; note\n"},
    {"del_section", {"del", "DESK"}, "", "", "; head\n[Boot]\nshell = progman.exe\nKey2=v2\n\n"},
    {"apply",
     {"apply"},
     "set\tboot\tshell\tx\ty\r\ndel\tboot\tkey2\n\nset\tdesk\tNew\t\ndel\tnothing\n",
     "",
     "; head\n[Boot]\nshell = x\ty\n\n[ desk ]\nWall=\"a b\"  \n; note\nNew=\n"},
};

// GoogleTest finds this by argument lookup, so it has to stay in the namespace of Case; otherwise
// a failure shows raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class LineEndTest : public CliTest,
                    public ::testing::WithParamInterface<std::tuple<Case, const char*>> {};

TEST_P(LineEndTest, PrintsAndWritesExactly) {
    const auto& [c, eol] = GetParam();
    Put("TEST.INI", WithEol(kFile, eol));
    std::vector<std::string> args = c.args;
    // The name goes in after the command, so {"keys", "boot"} runs as keys TEST.INI boot. A row's
    // args must therefore never be empty.
    args.insert(args.begin() + 1, "TEST.INI");
    const CliRun r = RunCli(args, WithInput(c.input));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, c.out);
    // Rows that only read expect kFile here, which proves that reading leaves the file alone.
    EXPECT_EQ(Disk("TEST.INI"), WithEol(c.after, eol));
    EXPECT_EQ(Entries(), std::vector<std::string>{"TEST.INI"});
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<Case, const char*>>& info) {
    // Held as a std::string so that the comparisons below look at the text and not at pointers.
    const std::string eol = std::get<1>(info.param);
    return std::string(std::get<0>(info.param).name) + (eol == "\r\n" ? "_crlf"
                                                        : eol == "\n" ? "_lf"
                                                                      : "_cr");
}

INSTANTIATE_TEST_SUITE_P(Commands, LineEndTest,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values("\r\n", "\n", "\r")),
                         CaseName);

// The dump of each form lists the same sections, keys and raw values.
TEST_F(CliTest, DumpIsTheSameForEveryLineEnd) {
    std::string first;
    for (const char* eol : {"\r\n", "\n", "\r"}) {
        Put("TEST.INI", WithEol(kFile, eol));
        const CliRun r = RunCli({"dump", "TEST.INI", "--json"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        if (first.empty()) {
            first = r.out;
        }
        EXPECT_EQ(r.out, first) << "line end " << ::testing::PrintToString(std::string(eol));
    }
    // Three equally wrong dumps would pass the loop, so one value is checked by its content: the
    // quotes of "a b" are kept and escaped for JSON.
    EXPECT_NE(first.find("\"value\": \"\\\"a b\\\"\""), std::string::npos) << first;
}

}  // namespace
