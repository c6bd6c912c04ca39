/*
 * Checks that TextFileReader splits a DOS text file into lines and refuses what is not a regular
 * file. The Read helper writes the bytes to T.INI, opens it by its DOS path and collects lines
 * until ReadLine returns false, so a test can compare a whole file at once.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "platform/dos/dos_fs.h"
#include "support/temp_prefix.h"

namespace {

class TextFileReaderTest : public ::testing::Test {
  protected:
    std::vector<std::string> Read(std::string_view bytes,
                                  std::size_t maxChars = std::string::npos) {
        prefix_.WriteFile(prefix_.WindowsDir() / "T.INI", bytes);
        platform::dos::TextFileReader reader;
        // Not an ASSERT, which cannot be used in a function that returns a value.
        EXPECT_TRUE(reader.Open("C:\\WINDOWS\\T.INI"));
        std::vector<std::string> lines;
        std::string line;
        while (reader.ReadLine(line, maxChars)) {
            lines.push_back(line);
        }
        return lines;
    }
    TempPrefix prefix_;
};

using Lines = std::vector<std::string>;

// A line end closes a line without opening another, so "a\nb\n" gives two lines, while the second
// CR LF in "a\r\n\r\nb" gives an empty one. A zero byte is ordinary text.
TEST_F(TextFileReaderTest, SplitsAtEveryLineEnd) {
    struct Case {
        std::string bytes;
        Lines lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb\n", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},  // LF then CR: two line ends
        {"a\x1A"
         "b\r\nc",
         {"a"}},  // 0x1A ends the file
        {"a\r\n\x1A"
         "b",
         {"a"}},
        {std::string("a\0b\n", 4), {std::string("a\0b", 3)}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Read(c.bytes), c.lines) << c.bytes;
    }
}

TEST_F(TextFileReaderTest, CutsLongLinesAndSkipsTheirRest) {
    const std::string longLine(300, 'x');
    // The first 255 characters are kept and the other 45 dropped, so the next line is [b] and not
    // the remainder.
    EXPECT_EQ(Read(longLine + "\r\n[b]\r\n", 255), (Lines{std::string(255, 'x'), "[b]"}));
}

TEST_F(TextFileReaderTest, LineEndSplitAcrossReadsIsOneLineEnd) {
    // The CR LF straddles the reader's 64 KiB buffer.
    const std::string first(64 * 1024 - 1, 'a');
    const Lines lines = Read(first + "\r\nb\r\n");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], first);
    EXPECT_EQ(lines[1], "b");
}

TEST_F(TextFileReaderTest, OpensOnlyRegularFiles) {
    prefix_.MakeDir(prefix_.WindowsDir() / "DIR.INI");
    ASSERT_EQ(::mkfifo((prefix_.WindowsDir() / "FIFO.INI").c_str(), 0644), 0);
    platform::dos::TextFileReader reader;
    for (const char* path :
         {"C:\\WINDOWS\\DIR.INI", "C:\\WINDOWS\\FIFO.INI", "C:\\WINDOWS\\MISSING.INI", ""}) {
        EXPECT_FALSE(reader.Open(path)) << path;
        std::string line;
        // After a failed Open, ReadLine reports the end at once.
        EXPECT_FALSE(reader.ReadLine(line)) << path;
    }
}

}  // namespace
