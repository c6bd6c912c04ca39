/*
 * Checks what the drive, directory and file lists show of a prefix built on disk, and the free
 * space reported for a drive. Each test creates its entries through the host file system, then
 * compares the complete list, so both a missing and an extra entry fail. Names come back in the
 * spelling they have on the host. The lists must agree with the path lookup: an entry that its own
 * DOS path would not reach is left out.
 */
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <gtest/gtest.h>

#include "platform/dos/dos_fs.h"
#include "support/temp_prefix.h"
#include "support/unprivileged.h"

namespace fs = std::filesystem;
using namespace platform::dos;
using Names = std::vector<std::string>;

namespace {

class DirListingTest : public ::testing::Test {
  protected:
    TempPrefix prefix_;
};

TEST_F(DirListingTest, DrivesAreListedReadyOrNot) {
    prefix_.AddDrive('d');
    prefix_.AddDrive('q', prefix_.Root() / "gone");
    // Listing a drive does not ask whether it can be used: Q: appears although its link dangles,
    // and DriveReady tells the difference.
    EXPECT_EQ(ListDrives(), (Names{"[-c-]", "[-d-]", "[-q-]", "[-z-]"}));
    EXPECT_TRUE(DriveReady('C'));
    EXPECT_TRUE(DriveReady('d'));
    EXPECT_FALSE(DriveReady('Q'));  // dangling link
    EXPECT_FALSE(DriveReady('E'));  // no such drive
    EXPECT_FALSE(ChangeDir("Q:\\"));
}

TEST_F(DirListingTest, ADriveWithAnUnreadableRootIsNotReady) {
    const fs::path root = prefix_.AddDrive('p');
    ASSERT_TRUE(ChmodForAnotherUser(root, 0700));
    EXPECT_EQ(RunUnprivileged([] { return DriveReady('P') ? 1 : 0; }), 0);
    // Drive 16 is P:. An unreadable root gives -1, the same answer as a drive that is not there.
    EXPECT_EQ(RunUnprivileged([] { return DiskFree(16) == -1 ? 0 : 1; }), 0);
}

TEST_F(DirListingTest, SubdirectoriesInBracketsWithTheParentExceptInARoot) {
    const fs::path c = prefix_.DriveC();
    prefix_.MakeDir(c / "Apps" / "Tools");
    prefix_.MakeDir(c / "Apps" / ".config");
    prefix_.MakeDir(c / "Apps" / "X.INI");
    prefix_.WriteFile(c / "Apps" / "FILE.INI", "");
    // The link target is relative to the directory holding the link, so it reaches Apps/Tools and
    // is listed like a directory.
    fs::create_directory_symlink("Tools", c / "Apps" / "Linked");
    EXPECT_EQ(ListDirectories("C:\\"), (Names{"[Apps]", "[WINDOWS]"}));
    ASSERT_TRUE(ChangeDir("C:\\APPS"));
    // The extension plays no part for directories, so X.INI is listed, and a leading dot does not
    // hide .config. The plain file is absent.
    EXPECT_EQ(ListDirectories(), (Names{"[..]", "[.config]", "[Linked]", "[Tools]", "[X.INI]"}));
    // A directory that does not exist gives an empty list, without even the parent entry.
    EXPECT_EQ(ListDirectories("C:\\NOWHERE"), Names{});
}

TEST_F(DirListingTest, IniFilesAreRegularVisibleAndMatchedWithoutCase) {
    const fs::path w = prefix_.WindowsDir();
    for (const char* name : {"WIN.INI", "control.ini", "Mixed.Ini", "notes.txt", "INI", ".INI",
                             ".hidden.ini", "app.settings.ini"}) {
        prefix_.WriteFile(w / name, "");
    }
    prefix_.WriteFile(w / "RO.INI", "");
    ::chmod((w / "RO.INI").c_str(), 0444);
    prefix_.MakeDir(w / "DIR.INI");
    // A FIFO must stay out of the list, since opening one to read it would wait for a writer.
    ASSERT_EQ(::mkfifo((w / "FIFO.INI").c_str(), 0644), 0);
    fs::create_symlink("/dev/null", w / "DEV.INI");
    fs::create_symlink("WIN.INI", w / "LINK.INI");
    fs::create_symlink("MISSING.INI", w / "DANGLING.INI");
    // Links are judged by what they reach: the one to WIN.INI is kept, those to a device and to a
    // missing file are not. "INI" has no dot before the extension, and names starting with a dot
    // are hidden. The order ignores case; in byte order LINK.INI would come before
    // app.settings.ini.
    EXPECT_EQ(ListIniFiles("C:\\WINDOWS"), (Names{"app.settings.ini", "control.ini", "LINK.INI",
                                                  "Mixed.Ini", "RO.INI", "WIN.INI"}));
}

TEST_F(DirListingTest, UnwritableNamesAreLeftOut) {
    const fs::path w = prefix_.WindowsDir();
    // Backslash, colon, star and line break cannot be part of a name in a DOS path. Bytes above
    // 127 can, even where they are not valid UTF-8, as in the last name.
    for (const char* name : {"back\\slash.ini", "a:b.ini", "star*.ini", "line\nbreak.ini",
                             "caf\xc3\xa9.ini", "\xe9t\xe9.ini"}) {
        prefix_.WriteFile(w / name, "");
    }
    prefix_.MakeDir(w / "back\\slash");
    EXPECT_EQ(ListIniFiles("C:\\WINDOWS"), (Names{"caf\xc3\xa9.ini", "\xe9t\xe9.ini"}));
    EXPECT_EQ(ListDirectories("C:\\WINDOWS"), Names{"[..]"});
}

TEST_F(DirListingTest, EntriesDeepInATreeAreListed) {
    // C:\WINDOWS\ is 11 characters: these full paths pass 128, and 170 within the deep one.
    const fs::path w = prefix_.WindowsDir();
    // The file name has 154 characters, so the path of the deep one is 11 + 150 + 1 + 154 = 316
    // long.
    const std::string file = std::string(150, 'f') + ".INI";
    const std::string dir(150, 'D');
    prefix_.WriteFile(w / file, "");
    prefix_.MakeDir(w / dir);
    prefix_.WriteFile(w / dir / file, "");
    EXPECT_EQ(ListIniFiles("C:\\WINDOWS"), Names{file});
    EXPECT_EQ(ListDirectories("C:\\WINDOWS"), (Names{"[..]", "[" + dir + "]"}));
    EXPECT_EQ(ListIniFiles("C:\\WINDOWS\\" + dir), Names{file});
    EXPECT_EQ(ListDirectories("C:\\WINDOWS\\" + dir), Names{"[..]"});
}

TEST_F(DirListingTest, EntriesDifferingByCaseAreListedOnceAsTheOneTheLookupReaches) {
    const fs::path w = prefix_.WindowsDir();
    prefix_.WriteFile(w / "a.ini", "");
    prefix_.WriteFile(w / "A.INI", "");  // exact upper-case spelling wins
    prefix_.WriteFile(w / "b.ini", "");
    prefix_.WriteFile(w / "B.ini", "");  // no exact one: the first in byte order
    prefix_.MakeDir(w / "C.INI");        // the directory is what C:\WINDOWS\C.INI reaches
    prefix_.WriteFile(w / "c.ini", "");
    prefix_.MakeDir(w / "sys");
    prefix_.MakeDir(w / "Sys");
    // c.ini is a regular file but missing here, because its name in capitals leads to the
    // directory C.INI. Listing it would offer a file that cannot be opened by that name.
    EXPECT_EQ(ListIniFiles("C:\\WINDOWS"), (Names{"A.INI", "B.ini"}));
    EXPECT_EQ(ListDirectories("C:\\WINDOWS"), (Names{"[..]", "[C.INI]", "[Sys]"}));
}

TEST_F(DirListingTest, FreeSpaceIsCappedAndMissingDrivesGiveMinusOne) {
    const std::int32_t c = DiskFree(3);
    // What the file system offers an ordinary user, as the test reads it itself.
    struct statvfs fs {};
    ASSERT_EQ(::statvfs(prefix_.DriveC().c_str(), &fs), 0);
    const unsigned long long offered =
        static_cast<unsigned long long>(fs.f_bavail) * static_cast<unsigned long long>(fs.f_frsize);
    // 64 MiB, or 67108864 bytes, by which the two readings may differ.
    constexpr unsigned long long kMargin = 64ull << 20;  // other programs write meanwhile
    // The result is a signed 32-bit number, so larger amounts are cut to 2147483647. The exact
    // value is demanded only when the space lies above the cap by more than the margin. With 10
    // MiB above it, the capped result still passes the comparison below.
    if (offered > 2147483647ull + kMargin) {
        EXPECT_EQ(c, 2147483647);
    } else {
        EXPECT_GT(c, 0);
        EXPECT_NEAR(static_cast<double>(c), static_cast<double>(offered),
                    static_cast<double>(kMargin));
    }
    // Drive 0 stands for the current one, and other numbers count from A: as 1.
    EXPECT_EQ(DiskFree(0), c);  // C: is current; the same file system
    EXPECT_EQ(DiskFree(4), -1);
    EXPECT_EQ(DiskFree(27), -1);
    EXPECT_EQ(DiskFree(-1), -1);
    prefix_.AddDrive('q', prefix_.Root() / "gone");
    // Q: is listed as a drive, but with its root missing there is no file system to ask.
    EXPECT_EQ(DiskFree(17), -1);
}

}  // namespace
