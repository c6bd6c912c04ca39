/*
 * Checks UntypedFile, which reads and writes raw blocks of a file named by a DOS path. Reset opens
 * an existing file under the mode set by SetFileMode, and BlockRead and BlockWrite return the
 * count moved. Rewrite takes new contents that reach the named file only at Commit; closing
 * without it leaves the old file as it was. The tests inspect the host directory directly to see
 * names, permissions and leftovers.
 */
#include <sys/stat.h>

#include <array>
#include <string>

#include <gtest/gtest.h>

#include "platform/dos/dos_fs.h"
#include "support/temp_prefix.h"

namespace fs = std::filesystem;
using namespace platform::dos;

namespace {

class UntypedFileTest : public ::testing::Test {
  protected:
    fs::path Host(const char* name) const { return prefix_.WindowsDir() / name; }
    // Sorted because directory_iterator gives entries in no specified order.
    std::vector<std::string> DirEntries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(prefix_.WindowsDir())) {
            names.push_back(e.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }
    TempPrefix prefix_;
};

// Ten bytes read in blocks of eight come as 8, then 2, then 0 at the end of the file. A short
// count is therefore no error.
TEST_F(UntypedFileTest, ReadsBlocksWithTheCountMoved) {
    prefix_.WriteFile(Host("A.INI"), "0123456789");
    SetFileMode(FM_READ);
    UntypedFile file;
    ASSERT_TRUE(file.Reset("C:\\WINDOWS\\a.ini"));
    EXPECT_EQ(file.FileSize(), 10);
    std::array<char, 8> buffer{};
    EXPECT_EQ(file.BlockRead(buffer.data(), buffer.size()), 8u);
    EXPECT_EQ(std::string(buffer.data(), 8), "01234567");
    EXPECT_EQ(file.BlockRead(buffer.data(), buffer.size()), 2u);
    EXPECT_EQ(file.BlockRead(buffer.data(), buffer.size()), 0u);
    EXPECT_EQ(file.BlockWrite("x", 1), 0u);  // opened read-only
}

TEST_F(UntypedFileTest, DefaultOpenModeDecidesWhetherAReadOnlyFileOpens) {
    prefix_.WriteFile(Host("RO.INI"), "data");
    ::chmod(Host("RO.INI").c_str(), 0444);
    // The first Reset below depends on this default: asking for write access is what makes it fail
    // on a file of mode 0444.
    EXPECT_EQ(GetFileMode(), FM_READWRITE);
    UntypedFile file;
    EXPECT_FALSE(file.Reset("C:\\WINDOWS\\RO.INI"));
    SetFileMode(FM_READ);
    EXPECT_TRUE(file.Reset("C:\\WINDOWS\\RO.INI"));
    EXPECT_FALSE(file.Reset("C:\\WINDOWS\\MISSING.INI"));
    // The object had RO.INI open before the failed Reset, which must leave it closed and not still
    // on the earlier file.
    EXPECT_FALSE(file.IsOpen());
}

TEST_F(UntypedFileTest, RewriteReplacesTheFileOnlyOnCommit) {
    prefix_.WriteFile(Host("A.INI"), "old contents");
    ::chmod(Host("A.INI").c_str(), 0640);
    {
        UntypedFile file;
        ASSERT_TRUE(file.Rewrite("C:\\WINDOWS\\A.INI"));
        EXPECT_EQ(file.BlockWrite("new", 3), 3u);
        // The written bytes must not show under the real name before Commit.
        EXPECT_EQ(prefix_.ReadFile(Host("A.INI")), "old contents");
        EXPECT_TRUE(file.Commit());
    }
    EXPECT_EQ(prefix_.ReadFile(Host("A.INI")), "new");
    // The replacement keeps the old file's mode, here 0640, rather than taking a default one.
    EXPECT_EQ(fs::status(Host("A.INI")).permissions(), static_cast<fs::perms>(0640));
    {
        UntypedFile file;
        ASSERT_TRUE(file.Rewrite("C:\\WINDOWS\\A.INI"));
        file.BlockWrite("abandoned", 9);
    }  // closed without Commit
    EXPECT_EQ(prefix_.ReadFile(Host("A.INI")), "new");
    EXPECT_EQ(DirEntries(), std::vector<std::string>{"A.INI"});  // nothing left behind
}

// NEW.INI matches no entry and is created as spelled. OLD.INI matches old.ini regardless of case,
// so that entry is replaced under its own spelling and no second file appears.
TEST_F(UntypedFileTest, RewriteCreatesWithTheAskedSpellingOrReusesAnEntry) {
    prefix_.WriteFile(Host("old.ini"), "x");
    for (const char* path : {"C:\\WINDOWS\\NEW.INI", "C:\\WINDOWS\\OLD.INI"}) {
        UntypedFile file;
        ASSERT_TRUE(file.Rewrite(path)) << path;
        file.BlockWrite("y", 1);
        ASSERT_TRUE(file.Commit()) << path;
    }
    // Byte order puts capitals before small letters, hence NEW.INI first.
    EXPECT_EQ(DirEntries(), (std::vector<std::string>{"NEW.INI", "old.ini"}));
    EXPECT_EQ(prefix_.ReadFile(Host("old.ini")), "y");
}

TEST_F(UntypedFileTest, RewriteWorksForTheLongestNameTheHostAllows) {
    // 251 + 4 = 255 leaves no room to lengthen the name, so any temporary file beside it cannot be
    // named by adding to this one.
    const std::string name = std::string(251, 'n') + ".INI";  // 255 bytes
    prefix_.WriteFile(prefix_.WindowsDir() / name, "old");
    UntypedFile file;
    ASSERT_TRUE(file.Rewrite("C:\\WINDOWS\\" + name));
    file.BlockWrite("new", 3);
    ASSERT_TRUE(file.Commit());
    EXPECT_EQ(prefix_.ReadFile(prefix_.WindowsDir() / name), "new");
}

// The link's target gets the new contents. Replacing the entry itself would turn LINK.INI into a
// regular file and leave real.ini old.
TEST_F(UntypedFileTest, RewriteFollowsASymbolicLink) {
    prefix_.WriteFile(prefix_.Root() / "real.ini", "old");
    fs::create_symlink(prefix_.Root() / "real.ini", Host("LINK.INI"));
    UntypedFile file;
    ASSERT_TRUE(file.Rewrite("C:\\WINDOWS\\LINK.INI"));
    file.BlockWrite("new", 3);
    ASSERT_TRUE(file.Commit());
    EXPECT_TRUE(fs::is_symlink(Host("LINK.INI")));
    EXPECT_EQ(prefix_.ReadFile(prefix_.Root() / "real.ini"), "new");
}

TEST_F(UntypedFileTest, RewriteRefusesWhatItMustNotReplace) {
    prefix_.WriteFile(Host("RO.INI"), "keep");
    ::chmod(Host("RO.INI").c_str(), 0444);
    prefix_.MakeDir(Host("DIR.INI"));
    ASSERT_EQ(::mkfifo(Host("FIFO.INI").c_str(), 0644), 0);
    fs::create_symlink("NOWHERE.INI", Host("DANGLING.INI"));
    // Besides the read-only file, the directory, the FIFO and the dangling link, these are paths
    // where no file can be created: a missing directory, a regular file used as a directory, a
    // trailing backslash and an empty path.
    for (const char* path : {"C:\\WINDOWS\\RO.INI", "C:\\WINDOWS\\DIR.INI", "C:\\WINDOWS\\FIFO.INI",
                             "C:\\WINDOWS\\DANGLING.INI", "C:\\NO\\SUCH\\DIR\\X.INI",
                             "C:\\WINDOWS\\RO.INI\\X.BAK", "C:\\WINDOWS\\NEW.INI\\", ""}) {
        UntypedFile file;
        EXPECT_FALSE(file.Rewrite(path)) << path;
    }
    EXPECT_EQ(prefix_.ReadFile(Host("RO.INI")), "keep");
}

}  // namespace
