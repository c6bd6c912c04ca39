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

// A script of many blocks of input, with a short line across the end of the first, and more
// new lines than the room the batch first takes for their text, in two sections: every edit
// reaches the file as it was written, a key set twice with its last value in the place of its
// first.
TEST_F(CliTest, ApplyTakesALongScriptWhole) {
    constexpr std::size_t kInputBlock = std::size_t{1} << 16;
    constexpr std::size_t kSectionText = std::size_t{800} << 10;
    std::string script;
    std::string expected[2] = {"[s]\r\n", "[t]\r\n"};
    std::size_t keys = 0;
    const auto set = [&](int section, std::size_t valueSize) {
        const std::string key = "k" + std::to_string(keys++);
        const std::string value = std::to_string(keys) + std::string(valueSize, 'v');
        script += std::string("set\t") + "st"[section] + "\t" + key + "\t" + value + "\n";
        expected[section] += key + "=" + value + "\r\n";
    };
    // Up to 5 bytes before the end of the first block, then a line of 10 bytes across it.
    while (script.size() + 600 < kInputBlock) {
        set(0, 500);
    }
    const std::string next = "set\ts\tk" + std::to_string(keys) + "\t" + std::to_string(keys + 1);
    set(0, kInputBlock - 5 - script.size() - next.size() - 1);
    ASSERT_EQ(script.size(), kInputBlock - 5);
    script += "set\ts\tq\tz\n";
    expected[0] += "q=z\r\n";
    for (const int section : {0, 1}) {
        while (expected[section].size() < kSectionText) {
            set(section, 500);
        }
    }
    script += "set\ts\tk5\tagain\n";
    const std::size_t k5 = expected[0].find("k5=");
    expected[0].replace(k5 + 3, expected[0].find('\r', k5) - k5 - 3, "again");

    const CliRun r = RunCli({"apply", "NEW.INI"}, WithInput(script));
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_TRUE(Disk("NEW.INI") == expected[0] + expected[1]) << "other bytes";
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
