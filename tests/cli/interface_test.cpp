// How the tool is called: file names, the prefix, get's options, the help, the man page, and
// running without a display.

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "cli_fixture.h"

namespace {

namespace fs = std::filesystem;

// A bare name, a DOS path in any case and the host path all reach the same file.
TEST_F(CliTest, FileIsABareNameADosPathOrAHostPath) {
    Put("A.INI", "[s]\nk=v\n");
    for (const std::string& file :
         {std::string("A.INI"), std::string("a.ini"), std::string("C:\\WINDOWS\\A.INI"),
          std::string("c:/windows/a.ini"), Host("A.INI").string()}) {
        const CliRun r = RunCli({"get", file, "s", "k"});
        EXPECT_EQ(r.exitCode, 0) << file << ": " << r.err;
        EXPECT_EQ(r.out, "v\n") << file;
    }
    ASSERT_EQ(RunCli({"set", "C:\\WINDOWS\\a.ini", "s", "k", "w"}).exitCode, 0);
    EXPECT_EQ(Disk("A.INI"), "[s]\nk=w\n");
    EXPECT_EQ(Entries(), std::vector<std::string>{"A.INI"}) << "no second spelling was made";
}

// A link named on the command line stays a link; the file it leads to changes.
TEST_F(CliTest, WriteThroughALinkChangesTheFileItLeadsTo) {
    const fs::path target = prefix_.Root() / "real" / "x.ini";
    prefix_.WriteFile(target, "[s]\nk=v\n");
    fs::create_symlink(target, Host("LINK.INI"));
    ASSERT_EQ(RunCli({"set", "LINK.INI", "s", "k", "bare"}).exitCode, 0);
    EXPECT_EQ(prefix_.ReadFile(target), "[s]\nk=bare\n");
    ASSERT_EQ(RunCli({"set", Host("LINK.INI").string(), "s", "j", "host"}).exitCode, 0);
    EXPECT_EQ(prefix_.ReadFile(target), "[s]\nk=bare\nj=host\n");
    EXPECT_TRUE(fs::is_symlink(Host("LINK.INI")));
    EXPECT_EQ(RunCli({"get", Host("LINK.INI").string(), "s", "j"}).out, "host\n");
}

// A host path relative to the working directory, outside the Windows directory.
TEST_F(CliTest, RelativeHostPathIsTakenFromTheWorkingDirectory) {
    const fs::path dir = prefix_.MakeDir(prefix_.Root() / "work");
    prefix_.WriteFile(dir / "x.ini", "[s]\nk=v\n");
    const fs::path saved = fs::current_path();
    fs::current_path(dir);
    const CliRun set = RunCli({"set", "./x.ini", "s", "k", "w"});
    const CliRun sub = RunCli({"set", "./sub/x.ini", "s", "k", "w"});
    fs::current_path(saved);
    EXPECT_EQ(set.exitCode, 0) << set.err;
    EXPECT_EQ(prefix_.ReadFile(dir / "x.ini"), "[s]\nk=w\n");
    EXPECT_EQ(sub.exitCode, 5) << sub.err;
}

// --prefix wins over QUINTELL_PREFIX, for bare names and DOS paths alike.
TEST_F(CliTest, PrefixOptionChoosesThePrefix) {
    TempPrefix::Options options;
    options.windowsDirName = "windows";  // a Wine prefix
    const fs::path other = prefix_.Root() / "other";
    fs::create_directories(other / "drive_c" / "windows");
    fs::create_directories(other / "dosdevices");
    fs::create_symlink("../drive_c", other / "dosdevices" / "c:");
    std::ofstream(other / "drive_c" / "windows" / "win.ini", std::ios::binary) << "[w]\nk=other\n";
    Put("WIN.INI", "[w]\nk=env\n");

    EXPECT_EQ(RunCli({"get", "WIN.INI", "w", "k"}).out, "env\n");
    EXPECT_EQ(RunCli({"--prefix", other.string(), "get", "WIN.INI", "w", "k"}).out, "other\n");
    EXPECT_EQ(RunCli({"get", "--prefix=" + other.string(), "C:\\WINDOWS\\WIN.INI", "w", "k"}).out,
              "other\n");
    ASSERT_EQ(RunCli({"set", "WIN.INI", "w", "k", "new", "--prefix", other.string()}).exitCode, 0);
    EXPECT_EQ(Disk("WIN.INI"), "[w]\nk=env\n");
}

// A process that answers once watches no directory for changes (the watch would cost a walk of
// every directory on the way): the tool dies of SIGSYS if it adds a watch.
TEST_F(CliTest, TheToolSetsUpNoChangeWatch) {
    Put("A.INI", "[boot]\r\nshell=progman.exe\r\n");
    CliOptions options;
    options.forbidWatches = true;
    for (const std::vector<std::string>& args :
         std::vector<std::vector<std::string>>{{"get", "A.INI", "boot", "shell"},
                                               {"keys", "A.INI", "boot"},
                                               {"set", "A.INI", "boot", "shell", "x"},
                                               {"dump", "A.INI"}}) {
        const CliRun r = RunCli(args, options);
        EXPECT_EQ(r.signal, 0) << args[0];
        EXPECT_EQ(r.exitCode, 0) << args[0] << ": " << r.err;
    }
}

TEST_F(CliTest, GetReadsNumbersAndDefaults) {
    Put("A.INI", "[n]\nneg=-101\nwrap=65435\nword=12abc\ntext=abc\nempty=\n");
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string out;
    };
    const std::vector<Case> cases = {
        {{"get", "--int", "A.INI", "n", "neg"}, 0, "-101\n"},
        {{"get", "--int", "A.INI", "n", "wrap"}, 0, "-101\n"},
        {{"get", "--int", "A.INI", "n", "word"}, 0, "12\n"},
        {{"get", "--int", "A.INI", "n", "text"}, 0, "0\n"},
        {{"get", "--int", "A.INI", "n", "missing"}, 1, ""},
        {{"get", "--int", "--default", "-7", "A.INI", "n", "missing"}, 0, "-7\n"},
        {{"get", "--int", "--default", "70000", "A.INI", "n", "missing"}, 0, "4464\n"},
        {{"get", "--int", "--default", "-7", "NONE.INI", "n", "neg"}, 0, "-7\n"},
        {{"get", "A.INI", "n", "empty"}, 0, "\n"},
        {{"get", "--default", "d", "A.INI", "n", "empty"}, 0, "\n"},
        {{"get", "--default", "d", "A.INI", "n", "missing"}, 0, "d\n"},
        {{"get", "--default=", "A.INI", "x", "y"}, 0, "\n"},
        {{"get", "A.INI", "n", "neg", "--default", "--x"}, 0, "-101\n"},
        {{"get", "--default", "d", "NONE.INI", "n", "k"}, 0, "d\n"},
        {{"set", "A.INI", "n", "dash", "-5"}, 0, ""},
        {{"get", "A.INI", "n", "dash"}, 0, "-5\n"},
        {{"set", "A.INI", "n", "dd", "--", "--x"}, 0, ""},
        {{"get", "A.INI", "n", "dd"}, 0, "--x\n"},
    };
    for (const Case& c : cases) {
        const CliRun r = RunCli(c.args);
        EXPECT_EQ(r.exitCode, c.code) << ::testing::PrintToString(c.args) << r.err;
        EXPECT_EQ(r.out, c.out) << ::testing::PrintToString(c.args);
    }
    EXPECT_FALSE(fs::exists(Host("NONE.INI")));
}

// A value longer than any fixed buffer is read and written whole.
TEST_F(CliTest, LongValueReadsWhole) {
    const std::string value(100'000, 'v');
    Put("A.INI", "[s]\nk=" + value + "\n");
    EXPECT_EQ(RunCli({"get", "A.INI", "s", "k"}).out, value + "\n");
    std::string keys;
    std::string lines = "[t]\n";
    for (int i = 0; i < 5000; ++i) {
        keys += "key" + std::to_string(i) + "\n";
        lines += "key" + std::to_string(i) + "=1\n";
    }
    Put("B.INI", lines);
    EXPECT_EQ(RunCli({"keys", "B.INI", "t"}).out, keys);
}

// A UTF-16 file is read and written in its own encoding, through the engine.
TEST_F(CliTest, Utf16FileKeepsItsEncoding) {
    const auto utf16le = [](std::string_view ascii) {
        std::string out("\xFF\xFE", 2);
        for (const char c : ascii) {
            out += c;
            out += '\0';
        }
        return out;
    };
    Put("U.INI", utf16le("[s]\r\nk=v\r\n"));
    EXPECT_EQ(RunCli({"get", "U.INI", "s", "k"}).out, "v\n");
    ASSERT_EQ(RunCli({"set", "U.INI", "s", "k", "w"}).exitCode, 0);
    EXPECT_EQ(Disk("U.INI"), utf16le("[s]\r\nk=w\r\n"));
    EXPECT_EQ(RunCli({"keys", "U.INI", "s"}).out, "k\n");
}

// A section whose name holds a zero byte cannot be named on a command line: it is not listed,
// and writes keep its bytes.
TEST_F(CliTest, SectionWithAZeroByteIsNotListedAndKeptByWrites) {
    const std::string odd("[a\0b]\nk=1\n", 10);
    Put("A.INI", "[one]\nx=1\n" + odd + "[two]\ny=2\n");
    const CliRun r = RunCli({"sections", "A.INI"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "one\ntwo\n");
    ASSERT_EQ(RunCli({"set", "A.INI", "two", "y", "3"}).exitCode, 0);
    EXPECT_EQ(Disk("A.INI"), "[one]\nx=1\n" + odd + "[two]\ny=3\n");
}

// Starts and answers with no display and no Qt platform in its environment.
TEST_F(CliTest, AnswersWithoutADisplay) {
    Put("A.INI", "[s]\nk=v\n");
    const CliRun r = RunCli({"get", "A.INI", "s", "k"}, [] {
        CliOptions o;
        o.unsetVariables = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR"};
        return o;
    }());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "v\n");
}

// The tool is the engine alone: no Qt library is among what it needs to start.
TEST_F(CliTest, NeedsNoQtLibrary) {
    const fs::path out = prefix_.Root() / "needed.txt";
    const std::string command =
        "readelf -d '" + CliExecutable().string() + "' > '" + out.string() + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0) {
        GTEST_SKIP() << "readelf cannot read the executable";
    }
    std::ifstream in(out);
    const std::string needed(std::istreambuf_iterator<char>(in), {});
    EXPECT_NE(needed.find("(NEEDED)"), std::string::npos) << needed;
    EXPECT_EQ(needed.find("libQt"), std::string::npos) << needed;
}

std::string ReadText(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The codes --help lists, the codes the man page lists, and the codes the tool gives are the
// same set.
TEST_F(CliTest, HelpAndManPageListTheSameExitCodes) {
    const CliRun help = RunCli({"--help"});
    ASSERT_EQ(help.exitCode, 0);
    std::set<int> helpCodes;
    const std::string codes = help.out.substr(help.out.find("Exit codes:"));
    const std::regex helpLine(R"(\n +(\d+)  )");
    for (std::sregex_iterator it(codes.begin(), codes.end(), helpLine), end; it != end; ++it) {
        helpCodes.insert(std::stoi((*it)[1]));
    }
    const std::string man = ReadText(fs::path(QUINTL_SOURCE_DIR) / "linux" / "quintl-ini.1");
    const std::string status = man.substr(man.find(".SH \"EXIT STATUS\""));
    std::set<int> manCodes;
    const std::regex manLine(R"(\.TP\n\.B (\d+)\n)");
    for (std::sregex_iterator it(status.begin(), status.end(), manLine), end; it != end; ++it) {
        manCodes.insert(std::stoi((*it)[1]));
    }
    std::set<int> all;
    for (int i = 0; i <= 12; ++i) {
        all.insert(i);
    }
    EXPECT_EQ(helpCodes, all);
    EXPECT_EQ(manCodes, all);
    for (const char* command :
         {"get", "set", "del", "sections", "keys", "apply", "dump", "find", "diff"}) {
        EXPECT_NE(help.out.find(std::string("  ") + command + " "), std::string::npos) << command;
        EXPECT_NE(man.find(std::string(".B ") + command + " "), std::string::npos) << command;
    }
}

// An answer that cannot be written out is a failure, not a silent success.
TEST_F(CliTest, OutputThatCannotBeWrittenFails) {
    if (!fs::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full";
    }
    Put("A.INI", "[s]\nk=" + std::string(100'000, 'v') + "\n");
    CliOptions options;
    options.stdoutPath = "/dev/full";
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"get", "A.INI", "s", "k"}, {"dump", "A.INI"}, {"--help"}}) {
        const CliRun r = RunCli(args, options);
        EXPECT_EQ(r.exitCode, 9) << args[0];
        EXPECT_NE(r.err.find("write error"), std::string::npos) << r.err;
    }
}

TEST_F(CliTest, VersionAndHelpNeedNoFile) {
    const CliRun version = RunCli({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.rfind("quintl-ini (INI Quintell) ", 0), 0u) << version.out;
    EXPECT_NE(version.out.find("\nCopyright (C) "), std::string::npos) << version.out;
    EXPECT_NE(version.out.find("\nLicense MIT"), std::string::npos) << version.out;
    EXPECT_EQ(RunCli({"-v"}).out, version.out);
    EXPECT_EQ(RunCli({"get", "--help"}).exitCode, 0);
    const CliRun help = RunCli({"-h"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* listed : {"-h, --help", "-v, --version", "\n  find ", "\n  diff ",
                               "quintl-ini find ", "quintl-ini diff "}) {
        EXPECT_NE(help.out.find(listed), std::string::npos) << listed;
    }
}

}  // namespace
