// A failure's exit code and message come from the step that failed: the same cause gives the
// same answer for every command, and what the input held is shown short and escaped.

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "cli_fixture.h"

namespace {

namespace fs = std::filesystem;

// Provokes failures in the file system or the input and checks that the answer names the actual
// cause. Table rows first put A.INI in place, then let an optional function add links beside it,
// then run one command. Two tests stand apart because they need root: one runs the tool as another
// user, the other gives a link to another user, and both are skipped otherwise. In each test the
// file holding this text must come out unchanged.
constexpr const char* kFile = "[boot]\r\nshell=progman.exe\r\n";

struct ReasonCase {
    const char* name;
    // Empty for rows that need nothing but A.INI; calling an empty std::function throws, so the
    // test checks it first.
    std::function<void(const fs::path& windowsDir)> setUp;
    std::vector<std::string> args;
    std::string input;
    int code;
    const char* message;  // a part of what standard error says
};

void PrintTo(const ReasonCase& c, std::ostream* os) {
    *os << c.name;
}

// The link itself exists, but the directory its target should be in does not. That is why the rows
// expect code 5 and not the answer for a missing file.
void LinkToMissingDirectory(const fs::path& dir) {
    fs::create_symlink(dir / "NODIR" / "A.INI", dir / "L.INI");
}

// L.INI leads to LB.INI and back again. Relative targets are resolved from the directory of the
// link, so both names stay inside dir.
void LinkLoop(const fs::path& dir) {
    fs::create_symlink("LB.INI", dir / "L.INI");
    fs::create_symlink("L.INI", dir / "LB.INI");
}

// One cause must give one answer, so the loop is tried with get, set, del and apply, each
// expecting 8. In the last row the first edit is valid and the second is not; A.INI must still
// stay as it was, so a bad line stops the whole batch.
const ReasonCase kCases[] = {
    {"get_link_to_missing_directory",
     LinkToMissingDirectory,
     {"get", "L.INI", "s", "k"},
     "",
     5,
     "no such directory"},
    {"set_link_to_missing_directory",
     LinkToMissingDirectory,
     {"set", "L.INI", "s", "k", "v"},
     "",
     5,
     "no such directory"},
    {"get_link_loop", LinkLoop, {"get", "L.INI", "s", "k"}, "", 8, "symbolic links"},
    {"set_link_loop", LinkLoop, {"set", "L.INI", "s", "k", "v"}, "", 8, "symbolic links"},
    {"del_link_loop", LinkLoop, {"del", "L.INI", "s", "k"}, "", 8, "symbolic links"},
    {"apply_link_loop", LinkLoop, {"apply", "L.INI"}, "set\ts\tk\tv\n", 8, "symbolic links"},
    {"get_proc_file", nullptr, {"get", "/proc/self/status", "s", "k"}, "", 8, "not a regular file"},
    {"set_proc_file",
     nullptr,
     {"set", "/proc/self/status", "s", "k", "v"},
     "",
     8,
     "not a regular file"},
    {"apply_bad_line_escaped",
     nullptr,
     {"apply", "A.INI"},
     "set\tboot\tk\tv\n\x1b]0;title\x07" + std::string(1 << 20, 'x') + "\n",
     11,
     "line 2: unknown edit \"\\x1B]0;title\\x07xxxxxxxxxxxxxx...\""},
};

class ReasonTest : public CliTest, public ::testing::WithParamInterface<ReasonCase> {};

TEST_P(ReasonTest, TellsTheFailedStepsOwnReason) {
    const ReasonCase& c = GetParam();
    Put("A.INI", kFile);
    if (c.setUp) {
        c.setUp(prefix_.WindowsDir());
    }
    const CliRun r = RunCli(c.args, WithInput(c.input));
    EXPECT_EQ(r.exitCode, c.code) << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // The bad line in the last row is over a million bytes long, so an uncut message would go far
    // past this bound.
    EXPECT_LT(r.err.size(), 300u) << "a message shows no more than an excerpt";
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << "no terminal escape reaches the terminal";
    EXPECT_EQ(Disk("A.INI"), kFile);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReasonTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ReasonCase>& i) {
                             return std::string(i.param.name);
                         });

// Mode 0333 lets a user enter the directory and create files in it but not list it, and the file
// itself is writable for all. The failure therefore comes from the directory alone, and must not
// be reported as code 10, the one for a lock held too long.
TEST_F(CliTest, ADirectoryThatCannotBeListedIsNoLockTimeout) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to run the child as another user, for whom mode 0333 holds";
    }
    const fs::path dir = prefix_.WindowsDir() / "WO";
    fs::create_directory(dir);
    prefix_.WriteFile(dir / "A.INI", kFile);
    ASSERT_EQ(::chmod((dir / "A.INI").c_str(), 0666), 0);
    ASSERT_EQ(::chmod(dir.c_str(), 0333), 0);
    const CliRun r = RunCli({"set", "C:\\WINDOWS\\WO\\A.INI", "boot", "k", "v"}, AsNobody());
    EXPECT_NE(r.exitCode, 10) << r.err;
    EXPECT_NE(r.exitCode, 0) << r.err;
    EXPECT_NE(r.err.find("Permission denied"), std::string::npos) << r.err;
    ASSERT_EQ(::chmod(dir.c_str(), 0755), 0);
    EXPECT_EQ(prefix_.ReadFile(dir / "A.INI").value_or("<missing>"), kFile);
}

}  // namespace

namespace {

// The directory is sticky and writable for all, as /tmp usually is. The link's owner differs from
// the user running the tool, and that decides the refusal, although root could open the target.
TEST_F(CliTest, ALinkAnotherUserPlantedInASharedDirectoryIsRefused) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to plant a link owned by another user";
    }
    const fs::path shared = prefix_.Root() / "shared";
    fs::create_directory(shared);
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    Put("APP.INI", kFile);
    ASSERT_EQ(::chmod(Host("APP.INI").c_str(), 0600), 0);
    fs::create_symlink(Host("APP.INI"), shared / "notes2.ini");
    // lchown changes the owner of the link itself; chown would follow it and give APP.INI away
    // instead.
    ASSERT_EQ(::lchown((shared / "notes2.ini").c_str(), 65534, 65534), 0);
    const std::string link = (shared / "notes2.ini").string();
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"get", link, "boot", "shell"},
          std::vector<std::string>{"set", link, "boot", "shell", "planted"},
          std::vector<std::string>{"del", link, "boot"}}) {
        const CliRun r = RunCli(args);
        EXPECT_EQ(r.exitCode, 8) << args[0] << ": " << r.err;
        EXPECT_NE(r.err.find("a link another user owns"), std::string::npos) << r.err;
        // Reading is refused as well, so nothing of the target may show up on standard output.
        EXPECT_EQ(r.out, "");
    }
    EXPECT_EQ(Disk("APP.INI"), kFile);
}

}  // namespace
