/*
 * Checks the current drive and the current directory kept for each drive, as DOS programs know
 * them. ChangeDir, SetCurrentDrive and the getters share state that lives outside the fixture, so
 * the order of calls within a test matters. A refused change must leave that state as it was,
 * which the tests confirm by reading it back.
 */
#include <sys/stat.h>

#include <climits>

#include <gtest/gtest.h>

#include "platform/dos/dos_fs.h"
#include "platform/dos/dos_path.h"
#include "support/temp_prefix.h"
#include "support/unprivileged.h"

namespace fs = std::filesystem;

namespace {

class CurrentDirTest : public ::testing::Test {
  protected:
    // Drive D: is added beside C: so that tests can tell the current drive from the directory
    // remembered for another one.
    void SetUp() override {
        prefix_.MakeDir(prefix_.WindowsDir() / "SYSTEM");
        prefix_.MakeDir(prefix_.DriveC() / "Apps");
        data_ = prefix_.AddDrive('d');
        prefix_.MakeDir(data_ / "Work");
    }
    TempPrefix prefix_;
    fs::path data_;
};

TEST_F(CurrentDirTest, StartsInTheRootOfC) {
    EXPECT_EQ(platform::dos::GetCurrentDrive(), 'C');
    EXPECT_EQ(platform::dos::GetCurrentDir(), "C:\\");
    // Drives are numbered from 1 for A:, so 4 is D: and 27 lies past Z:. A drive that does not
    // exist gives an empty string, not a root.
    EXPECT_EQ(platform::dos::GetCurrentDir(4), "D:\\");
    EXPECT_EQ(platform::dos::GetCurrentDir(5), "");  // no drive E:
    EXPECT_EQ(platform::dos::GetCurrentDir(27), "");
}

TEST_F(CurrentDirTest, MovesThroughRelativeParentRootAndDriveQualifiedPaths) {
    // The steps run in order, and each starts where the one before it ended, so a row cannot be
    // moved or removed alone.
    struct Step {
        const char* path;
        bool ok;
        const char* current;  // the current directory of the current drive afterwards
    } steps[] = {
        {"WINDOWS", true, "C:\\WINDOWS"},
        {"SYSTEM", true, "C:\\WINDOWS\\SYSTEM"},
        {"..", true, "C:\\WINDOWS"},
        {"..", true, "C:\\"},
        {"..", true, "C:\\"},        // the root has no parent; DOS stays there
        {"apps", true, "C:\\Apps"},  // the host spelling is kept
        {"\\WINDOWS\\SYSTEM", true, "C:\\WINDOWS\\SYSTEM"},
        {"D:\\WORK", true, "D:\\Work"},
        {"C:", true, "C:\\WINDOWS\\SYSTEM"},  // each drive kept its own directory
        {"NOWHERE", false, "C:\\WINDOWS\\SYSTEM"},
        {"E:\\", false, "C:\\WINDOWS\\SYSTEM"},
        {"", false, "C:\\WINDOWS\\SYSTEM"},
        {"\\", true, "C:\\"},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(platform::dos::ChangeDir(step.path), step.ok) << step.path;
        EXPECT_EQ(platform::dos::GetCurrentDir(), step.current) << step.path;
    }
    // The last step went to the root of C: alone; D: still has the directory it was given earlier.
    EXPECT_EQ(platform::dos::GetCurrentDir(4), "D:\\Work");
}

TEST_F(CurrentDirTest, DriveChangeKeepsThatDrivesDirectory) {
    ASSERT_TRUE(platform::dos::ChangeDir("D:\\WORK"));
    ASSERT_TRUE(platform::dos::ChangeDir("C:\\WINDOWS"));
    // Selecting a drive takes a letter in either case and brings back the directory left there,
    // not the root.
    EXPECT_TRUE(platform::dos::SetCurrentDrive('d'));
    EXPECT_EQ(platform::dos::GetCurrentDir(), "D:\\Work");
    EXPECT_FALSE(platform::dos::SetCurrentDrive('E'));
    EXPECT_FALSE(platform::dos::SetCurrentDrive('1'));
    EXPECT_EQ(platform::dos::GetCurrentDrive(), 'D');
    // A relative change stays on the drive it is on.
    EXPECT_TRUE(platform::dos::ChangeDir("C:\\"));
    // A path with a drive letter changes the current drive as well as the directory.
    EXPECT_EQ(platform::dos::GetCurrentDrive(), 'C');
    ASSERT_TRUE(platform::dos::SetCurrentDrive('D'));
    EXPECT_TRUE(platform::dos::ChangeDir(".."));
    EXPECT_EQ(platform::dos::GetCurrentDir(), "D:\\");
}

TEST_F(CurrentDirTest, RefusesWhatIsNoEnterableDirectory) {
    prefix_.WriteFile(prefix_.WindowsDir() / "X.INI", "");
    // The drive exists but its link points to a directory that was never made.
    prefix_.AddDrive('q', prefix_.Root() / "gone");
    ASSERT_TRUE(platform::dos::ChangeDir("C:\\WINDOWS"));
    // A trailing backslash does not turn the file into a directory, and a bare "Q:" fails although
    // it names no directory.
    for (const char* path : {"X.INI", "X.INI\\", "Q:\\", "Q:"}) {
        EXPECT_FALSE(platform::dos::ChangeDir(path)) << path;
    }
    EXPECT_EQ(platform::dos::GetCurrentDrive(), 'C');
    EXPECT_EQ(platform::dos::GetCurrentDir(), "C:\\WINDOWS");
}

TEST_F(CurrentDirTest, EntersADirectoryDeepInATree) {
    // Far past the 128 characters of a DOS path: paths are held up to the host's PATH_MAX.
    fs::path host = prefix_.DriveC();
    std::string dos = "C:";
    // Eight names of 100 characters with their backslashes make 2 + 8 * 101 = 810 characters,
    // still well within PATH_MAX, and a single name stays below the usual Linux limit of 255.
    for (int depth = 0; depth < 8; ++depth) {
        const std::string name = std::string(100, static_cast<char>('A' + depth));
        host /= name;
        dos += "\\" + name;
    }
    prefix_.MakeDir(host / "LAST");
    ASSERT_TRUE(platform::dos::ChangeDir(dos));
    EXPECT_TRUE(platform::dos::ChangeDir("LAST"));
    EXPECT_EQ(platform::dos::GetCurrentDir(), dos + "\\LAST");
    // PATH_MAX counts the terminating null, hence one less for the text itself.
    EXPECT_EQ(platform::dos::kMaxPathLength, static_cast<std::size_t>(PATH_MAX - 1));
}

TEST_F(CurrentDirTest, AnUnreadableDirectoryCannotBeEnteredByAUser) {
    const fs::path locked = prefix_.MakeDir(prefix_.DriveC() / "LOCKED");
    // Mode 0700 admits the owner alone. The attempt has to run without privileges, because root
    // passes permission checks and would enter anyway.
    ASSERT_TRUE(ChmodForAnotherUser(locked, 0700));
    // The result tells the failures apart: 1 means the directory was entered, 2 that it was
    // refused but the current directory moved.
    const int result = RunUnprivileged([] {
        if (platform::dos::ChangeDir("C:\\LOCKED")) {
            return 1;
        }
        return platform::dos::GetCurrentDir() == "C:\\" ? 0 : 2;
    });
    EXPECT_EQ(result, 0);
}

}  // namespace
