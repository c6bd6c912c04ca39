// apply: many edits, one atomic write, all or none.

#include <string>
#include <vector>

#include "cli_fixture.h"
#include "platform/ini/line_limit.h"

namespace {

// Later edits see what earlier ones made, and the file is written once (a new inode) with the
// end result.
TEST_F(CliTest, ApplyMakesEveryEditInOrderInOneWrite) {
    Put("A.INI", "[a]\nx=1\ny=2\n\n[b]\nz=3\n");
    const ino_t inode = Inode("A.INI");
    const CliRun r = RunCli({"apply", "A.INI"}, WithInput("set\tc\tnew\tfirst\n"
                                                          "set\tC\tNEW\tsecond\n"
                                                          "del\ta\tx\n"
                                                          "set\ta\tx\tback\n"
                                                          "del\tb\n"
                                                          "set\tb\tw\t4\n"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Disk("A.INI"), "[a]\ny=2\nx=back\n\n[c]\nnew=second\n[b]\nw=4\n");
    EXPECT_NE(Inode("A.INI"), inode);
    EXPECT_EQ(Entries(), std::vector<std::string>{"A.INI"});
}

// A bad line anywhere, even the last, keeps every line before it from the file too.
TEST_F(CliTest, ApplyWritesNothingWhenAnyLineFails) {
    constexpr const char* kFile = "[a]\r\nx=1\r\n";
    const std::vector<std::pair<std::string, int>> inputs = {
        {"set\ta\tx\t2\nset\ta\ty\t3\ndel\ta\tx\nbad line\n", 11},
        {"set\ta\tx\t2\nset\ta\ty\t 3\n", 4},
        {"del\ta\nset\t" + std::string(platform::ini::kMaxLineLength, 'b') + "\tk\tv\n", 4},
        {"set\ta\tx\t2\nset\ta\ty\t3\r", 4},  // a CR without LF stays in the value
    };
    for (const auto& [input, code] : inputs) {
        Put("A.INI", kFile);
        const CliRun r = RunCli({"apply", "A.INI"}, WithInput(input));
        EXPECT_EQ(r.exitCode, code) << input << r.err;
        EXPECT_NE(r.err.find("nothing written"), std::string::npos) << r.err;
        EXPECT_EQ(Disk("A.INI"), kFile) << input;
    }
}

// Lines end at LF or CR LF, an empty line (CR LF alone too) is skipped, a value keeps its tabs,
// and the last line needs no line end.
TEST_F(CliTest, ApplyTakesEveryLineAsItEnds) {
    Put("A.INI", "[a]\nx=1\n");
    const CliRun r = RunCli({"apply", "A.INI"}, WithInput("set\ta\tx\t2\r\n"
                                                          "\r\n"
                                                          "\n"
                                                          "set\ta\ty\tone\ttwo\r\n"
                                                          "set\tb\tz\tlast"));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Disk("A.INI"), "[a]\nx=2\ny=one\ttwo\n[b]\nz=last\n");
}

TEST_F(CliTest, ApplyMakesAMissingFileAndEmptyInputChangesNothing) {
    CliRun r = RunCli({"apply", "NEW.INI"}, WithInput("del\ts\tk\n"));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_FALSE(std::filesystem::exists(Host("NEW.INI")));
    r = RunCli({"apply", "NEW.INI"}, WithInput("set\ts\tk\tv\nset\ts\tj\tw\n"));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Disk("NEW.INI"), "[s]\r\nk=v\r\nj=w\r\n");
    r = RunCli({"apply", "NEW.INI", "--changed-exit"}, WithInput(""));
    EXPECT_EQ(r.exitCode, 12) << r.err;
    EXPECT_EQ(Disk("NEW.INI"), "[s]\r\nk=v\r\nj=w\r\n");
}

}  // namespace
