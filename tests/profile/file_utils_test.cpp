/*
 * Checks the file helpers of the profile code: the questions about a path, the texts made from it,
 * sizes and free space, and above all CopyFile, which makes backups. Files are set up and
 * inspected by host path in a temporary Windows directory, while the helpers are given DOS paths
 * to the same files. What depends on permissions runs in a child process under another user, whose
 * exit code carries the verdict. The copy tests look at the destination's bytes, mode, owner and
 * links, after failures as well as successes.
 */
#include "profile/file_utils.h"

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <optional>

#include <gtest/gtest.h>

#include "platform/dos/dos_fs.h"
#include "platform/ini/write_failure.h"
#include "profile/support_paths.h"
#include "support/temp_prefix.h"
#include "support/unprivileged.h"

namespace fs = std::filesystem;
using namespace profile;

namespace {

// gtest builds a new fixture for each test, so no test sees the files or modes of another.
class FileUtilsTest : public ::testing::Test {
  protected:
    // Runs once prefix_ has been constructed, so the paths are computed with the temporary
    // directory in place.
    void SetUp() override { ComputeSupportPaths(); }
    // Gives the host path of a file that the helpers know as C:\WINDOWS\name.
    fs::path Win(const char* name) const { return prefix_.WindowsDir() / name; }
    TempPrefix prefix_;
};

TEST_F(FileUtilsTest, WinIniIsOnlyTheWindowsDirectorysOneInAnyCase) {
    struct Case {
        const char* path;
        bool winIni;
    } cases[] = {
        {"C:\\WINDOWS\\WIN.INI", true},
        {"c:\\windows\\win.ini", true},
        {"C:\\Windows\\Win.Ini", true},
        {"C:\\WIN.INI", false},
        {"D:\\WINDOWS\\WIN.INI", false},
        {"C:\\WINDOWS\\SYSTEM\\WIN.INI", false},
        {"", false},
    };
    // The whole path decides: a WIN.INI in the root, on another drive or in a subdirectory is not
    // the one.
    for (const Case& c : cases) {
        EXPECT_EQ(IsWinIni(c.path), c.winIni) << c.path;
    }
}

// The three answers do not follow from one another: the dot file exists and is not read-only, yet
// it is not editable.
TEST_F(FileUtilsTest, ExistenceReadOnlyAndEditableFollowTheAttributes) {
    prefix_.WriteFile(Win("PLAIN.INI"), "[a]\n");
    prefix_.WriteFile(Win("RO.INI"), "[a]\n");
    ::chmod(Win("RO.INI").c_str(), 0444);
    prefix_.WriteFile(Win(".HIDDEN.INI"), "[a]\n");
    // Opening a FIFO for reading waits for a writer, so a helper that opened this one to look at
    // it would hang the test.
    ASSERT_EQ(::mkfifo(Win("FIFO.INI").c_str(), 0644), 0);
    prefix_.MakeDir(Win("DIR.INI"));
    // Whatever is no regular file counts as not existing, and what does not exist is neither
    // read-only nor editable. A pattern such as *.INI names no file even though files match it.
    struct Case {
        const char* path;
        bool exists;
        bool readOnly;
        bool editable;
    } cases[] = {
        {"C:\\WINDOWS\\PLAIN.INI", true, false, true},
        {"C:\\WINDOWS\\RO.INI", true, true, false},
        {"C:\\WINDOWS\\.HIDDEN.INI", true, false, false},
        {"C:\\WINDOWS\\FIFO.INI", false, false, false},
        {"C:\\WINDOWS\\DIR.INI", false, false, false},
        {"C:\\WINDOWS\\*.INI", false, false, false},
        {"C:\\WINDOWS\\MISSING.INI", false, false, false},
        {"", false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileExists(c.path), c.exists) << c.path;
        EXPECT_EQ(IsReadOnly(c.path), c.readOnly) << c.path;
        EXPECT_EQ(IsEditable(c.path), c.editable) << c.path;
    }
}

TEST_F(FileUtilsTest, AFileOthersOwnIsReadOnlyForAUser) {
    prefix_.WriteFile(Win("ROOTS.INI"), "[a]\n");
    // Gives the file to another owner's view: under 0644 that user may read it but not write it,
    // which is what read-only means here.
    ASSERT_TRUE(ChmodForAnotherUser(Win("ROOTS.INI"), 0644));  // not the user's
    const int result = RunUnprivileged([] {
        return FileExists("C:\\WINDOWS\\ROOTS.INI") && IsReadOnly("C:\\WINDOWS\\ROOTS.INI") &&
                       !IsEditable("C:\\WINDOWS\\ROOTS.INI")
                   ? 0
                   : 1;
    });
    EXPECT_EQ(result, 0);
}

// The label takes the path's first letter in lower case; an empty path falls back to c.
TEST(FileUtilsText, DriveLabel) {
    EXPECT_EQ(DriveLabel(""), "[-c-]");
    EXPECT_EQ(DriveLabel("C:\\WINDOWS"), "[-c-]");
    EXPECT_EQ(DriveLabel("d:\\data"), "[-d-]");
    EXPECT_EQ(DriveLabel("Z:\\"), "[-z-]");
}

TEST(FileUtilsText, ShortenPathKeepsDriveFirstAndLastDirectoryAndName) {
    struct Case {
        const char* path;
        const char* shortened;
    } cases[] = {
        {"C:\\APPS\\OFFICE\\TOOLS\\SETUP\\TOOLS.INI", "C:\\APPS\\...\\SETUP\\TOOLS.INI"},
        {"c:\\games\\arcade\\old\\dos\\demo\\play.ini", "C:\\GAMES\\...\\DEMO\\PLAY.INI"},
        {"C:\\APPS\\OFFICE\\TOOLS\\*.INI", "C:\\APPS\\...\\TOOLS\\*.INI"},
        {"C:\\A\\B\\C\\F.INI", "C:\\A\\...\\C\\F.INI"},  // longer than the path
        {"C:\\WINDOWS\\SYSTEM\\X.INI", "C:\\WINDOWS\\SYSTEM\\X.INI"},
        {"c:\\windows\\win.ini", "C:\\WINDOWS\\WIN.INI"},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShortenPath(c.path), c.shortened) << c.path;
    }
}

// Only what follows the last dot of the file name is replaced: APP.SETTINGS.INI keeps its first
// dot, and the dot in OLD.DIR belongs to a directory, so X simply gains .BAK.
TEST(FileUtilsText, BackupPathReplacesTheExtensionAndKeepsLongNamesWhole) {
    struct Case {
        const char* path;
        const char* ext;
        const char* backup;
    } cases[] = {
        {"C:\\WINDOWS\\SYSTEM.INI", "BAK", "C:\\WINDOWS\\SYSTEM.BAK"},
        {"C:\\WINDOWS\\CONTROL.INI", "DOC", "C:\\WINDOWS\\CONTROL.DOC"},
        {"C:\\WINDOWS\\NOEXT", "TXT", "C:\\WINDOWS\\NOEXT.TXT"},
        {"C:\\WINDOWS\\MYSETTINGS.INI", "BAK", "C:\\WINDOWS\\MYSETTINGS.BAK"},
        {"C:\\DATA\\APP.SETTINGS.INI", "BAK", "C:\\DATA\\APP.SETTINGS.BAK"},
        {"C:\\OLD.DIR\\X", "BAK", "C:\\OLD.DIR\\X.BAK"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MakeBackupPath(c.path, c.ext), c.backup) << c.path;
    }
}

TEST(FileUtilsText, BackupPathThatWouldNotFitIsRefused) {
    // Whole up to PATH_MAX: a backup path of 300 characters is made, one past the limit is not.
    const std::string deep = "C:\\" + std::string(290, 'D') + "\\";
    EXPECT_EQ(MakeBackupPath(deep + "AB.INI", "BAK"), deep + "AB.BAK");
    // The directory part is 3 + (limit - 10) + 1 characters, which is limit - 6. "AB.BAK" adds 6
    // and reaches the limit; "ABC.BAK" adds 7 and passes it.
    const std::string dir = "C:\\" + std::string(platform::dos::kMaxPathLength - 10, 'D') + "\\";
    EXPECT_EQ(MakeBackupPath(dir + "AB.INI", "BAK"), dir + "AB.BAK");  // exactly the limit
    // The source path itself fits, at one character below the limit. It is the longer extension
    // that does not, and the answer is an empty string, not a shortened path.
    EXPECT_EQ(MakeBackupPath(dir + "ABC.I", "BAK"), "");               // would be one more
    EXPECT_EQ(MakeBackupPath(dir + "ABC", "BAK"), "");
}

// The letter comes back in upper case however the path spells it, and a path without a file behind
// it gives a zero character.
TEST_F(FileUtilsTest, DriveLetterOfAnExistingFileOnly) {
    prefix_.WriteFile(Win("WIN.INI"), "");
    const fs::path d = prefix_.AddDrive('d');
    prefix_.WriteFile(d / "x.ini", "");
    EXPECT_EQ(DriveLetter("c:\\windows\\win.ini"), 'C');
    EXPECT_EQ(DriveLetter("D:\\X.INI"), 'D');
    EXPECT_EQ(DriveLetter("C:\\WINDOWS\\MISSING.INI"), '\0');
    EXPECT_EQ(DriveLetter(""), '\0');
}

// The size is rounded down: 1023 bytes give 0 and 5000 give 4. A result of 0 can therefore mean a
// small file, an empty one or none.
TEST_F(FileUtilsTest, FileSizeInWholeKilobytes) {
    struct Case {
        const char* name;
        std::size_t bytes;
        std::int32_t kb;
    } cases[] = {{"EMPTY.INI", 0, 0}, {"A.INI", 1023, 0}, {"B.INI", 1024, 1}, {"C.INI", 5000, 4}};
    for (const Case& c : cases) {
        prefix_.WriteFile(Win(c.name), std::string(c.bytes, 'x'));
        EXPECT_EQ(FileSizeKB(std::string("C:\\WINDOWS\\") + c.name), c.kb) << c.name;
    }
    ::chmod(Win("C.INI").c_str(), 0444);
    EXPECT_EQ(FileSizeKB("C:\\WINDOWS\\C.INI"), 4);
    // The file mode is shared state of the DOS layer. A helper that changes it to open a read-only
    // file has to restore it, or later opens would use the wrong mode.
    EXPECT_EQ(platform::dos::GetFileMode(), platform::dos::FM_READWRITE);  // put back
    // Answered with 0 without waiting for a writer at the other end.
    ASSERT_EQ(::mkfifo(Win("FIFO.INI").c_str(), 0644), 0);
    EXPECT_EQ(FileSizeKB("C:\\WINDOWS\\FIFO.INI"), 0);
    EXPECT_EQ(FileSizeKB("C:\\WINDOWS\\MISSING.INI"), 0);
}

TEST_F(FileUtilsTest, FreeSpaceOfADriveByLetter) {
    const std::int32_t c = FreeSpaceKB('C');
    EXPECT_GT(c, 0);
    // Drives are numbered from A as 1, so 3 is C. DiskFree counts bytes.
    EXPECT_EQ(c, platform::dos::DiskFree(3) / 1024);
    EXPECT_EQ(FreeSpaceKB('c'), c);
    // No drive D was added in this test, and the other three are no drive letters.
    for (const char letter : {'D', '\0', '1', '['}) {
        EXPECT_EQ(FreeSpaceKB(letter), 0) << static_cast<int>(letter);
    }
}

TEST_F(FileUtilsTest, FreeSpaceWhereAFileLies) {
    // The file need not exist; its directory must.
    EXPECT_EQ(FreeSpaceKBAt("C:\\WINDOWS\\NEW.INI"), platform::dos::DiskFree(3) / 1024);
    // The directory is missing here, and in the next line the drive is.
    EXPECT_EQ(FreeSpaceKBAt("C:\\NO\\SUCH\\X.INI"), 0);
    EXPECT_EQ(FreeSpaceKBAt("Q:\\X.INI"), 0);
    EXPECT_EQ(FreeSpaceKBAt(""), 0);
}

TEST_F(FileUtilsTest, CopyFileCopiesEveryByte) {
    std::string contents;
    for (int i = 0; i < 5000; ++i) {
        // The values 0 to 250 include zero bytes, line ends and 0x1A, at which a copy treating the
        // file as text could stop. A period of 251 does not line up with power-of-two blocks, so a
        // repeated or swapped block would show.
        contents += static_cast<char>(i % 251);
    }
    prefix_.WriteFile(Win("SYSTEM.INI"), contents);
    prefix_.WriteFile(Win("EMPTY.INI"), "");
    EXPECT_TRUE(CopyFile("C:\\WINDOWS\\SYSTEM.INI", "C:\\WINDOWS\\SYSTEM.BAK"));
    EXPECT_EQ(prefix_.ReadFile(Win("SYSTEM.BAK")), contents);
    // An empty source over a backup of 5000 bytes: nothing of the older, longer contents may
    // remain.
    EXPECT_TRUE(CopyFile("C:\\WINDOWS\\EMPTY.INI", "C:\\WINDOWS\\SYSTEM.BAK"));
    EXPECT_EQ(prefix_.ReadFile(Win("SYSTEM.BAK")), "");
    // Onto itself by another spelling: the file keeps its contents.
    EXPECT_TRUE(CopyFile("C:\\WINDOWS\\SYSTEM.INI", "c:\\windows\\system.ini"));
    EXPECT_EQ(prefix_.ReadFile(Win("SYSTEM.INI")), contents);
}

// Gives the permission bits with the setuid, setgid and sticky bits. A failed stat gives 07777, a
// mode that no test here expects, so the comparison fails instead of passing by chance.
mode_t ModeOf(const fs::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 07777;
}

// A backup holds what its original holds, so it is never more readable: a new one takes the
// original's bits (not the umask's), an existing one keeps only the bits both have.
TEST_F(FileUtilsTest, CopyFileIsNeverMoreReadableThanItsSource) {
    // Where a backup exists, the result is the AND of both modes: 0640 and 0606 share only the
    // owner's bits, which gives 0600. An existing 0600 is not widened by a source of 0644.
    const struct {
        mode_t source;
        std::optional<mode_t> existing;  // an earlier backup's bits
        mode_t copy;
    } cases[] = {
        {0600, std::nullopt, 0600}, {0640, std::nullopt, 0640}, {0604, std::nullopt, 0604},
        {0755, std::nullopt, 0755}, {0600, 0644, 0600},         {0644, 0600, 0600},
        {0640, 0606, 0600},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::oct << c.source << " over "
                                          << c.existing.value_or(0) << " gives " << c.copy);
        prefix_.WriteFile(Win("PRIVATE.INI"), "[mail]\npassword=secret\n");
        ::chmod(Win("PRIVATE.INI").c_str(), c.source);
        // Without this the copy made by the previous case would count as the existing backup and
        // its bits would narrow the result.
        fs::remove(Win("PRIVATE.BAK"));
        if (c.existing) {
            prefix_.WriteFile(Win("PRIVATE.BAK"), "an earlier backup");
            ::chmod(Win("PRIVATE.BAK").c_str(), *c.existing);
        }
        ASSERT_TRUE(CopyFile("C:\\WINDOWS\\PRIVATE.INI", "C:\\WINDOWS\\PRIVATE.BAK"));
        EXPECT_EQ(prefix_.ReadFile(Win("PRIVATE.BAK")), "[mail]\npassword=secret\n");
        EXPECT_EQ(ModeOf(Win("PRIVATE.BAK")), c.copy);
    }
}

// Root gives the copy the original's owner and group. A user who cannot give it the group
// gives that other group nothing.
TEST_F(FileUtilsTest, CopyFileTakesTheOwnerAndGroupWherePossible) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root: only root can give a file to another user, and which "
                        "user the copy belongs to is what this test looks at";
    }
    prefix_.WriteFile(Win("USER.INI"), "[a]\n");
    ::chmod(Win("USER.INI").c_str(), 0640);
    // 65534 is the number of the user and group nobody on common Linux systems. The owner is
    // changed after the chmod, and the copy is then made by root.
    ASSERT_EQ(::chown(Win("USER.INI").c_str(), 65534, 65534), 0);
    ASSERT_TRUE(CopyFile("C:\\WINDOWS\\USER.INI", "C:\\WINDOWS\\USER.BAK"));
    struct stat st {};
    ASSERT_EQ(::stat(Win("USER.BAK").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_EQ(st.st_gid, 65534u);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    // Root's file, readable by root's group, backed up by the user nobody, who is no member.
    prefix_.WriteFile(Win("ROOT.INI"), "[a]\n");
    ::chmod(Win("ROOT.INI").c_str(), 0644);
    ::chmod(prefix_.WindowsDir().c_str(), 0777);
    // The copy is made by nobody, who may write in the directory since the chmod above but may not
    // hand a file to root's group.
    EXPECT_EQ(RunUnprivileged([] {
                  return CopyFile("C:\\WINDOWS\\ROOT.INI", "C:\\WINDOWS\\ROOT.BAK") ? 0 : 1;
              }),
              0);
    ASSERT_EQ(::stat(Win("ROOT.BAK").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 65534u);
    EXPECT_NE(st.st_gid, 0u);
    // The source's 0644 loses its group bits, because the copy's group is a different one from
    // that which they were meant for: 0644 becomes 0604. Reading by others stays as the source has
    // it.
    EXPECT_EQ(st.st_mode & 07777, 0604u);
}

TEST_F(FileUtilsTest, CopyFileFailuresLeaveTheDestinationAsItWas) {
    prefix_.WriteFile(Win("SYSTEM.INI"), "[boot]\n");
    prefix_.WriteFile(Win("RO.BAK"), "old backup");
    ::chmod(Win("RO.BAK").c_str(), 0444);
    // The failures arise at different places: a missing directory, a read-only destination, a
    // missing source, an empty path at either end, and a file used as a directory.
    struct Case {
        const char* source;
        const char* destination;
    } cases[] = {
        {"C:\\WINDOWS\\SYSTEM.INI", "C:\\NO\\SUCH\\DIR\\SYSTEM.BAK"},
        {"C:\\WINDOWS\\SYSTEM.INI", "C:\\WINDOWS\\RO.BAK"},
        {"C:\\WINDOWS\\MISSING.INI", "C:\\WINDOWS\\MISSING.BAK"},
        {"", "C:\\WINDOWS\\X.BAK"},
        {"C:\\WINDOWS\\SYSTEM.INI", ""},
        {"C:\\WINDOWS\\SYSTEM.INI", "C:\\WINDOWS\\SYSTEM.INI\\X.BAK"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(CopyFile(c.source, c.destination)) << c.source << " -> " << c.destination;
    }
    EXPECT_EQ(prefix_.ReadFile(Win("RO.BAK")), "old backup");
    // A missing source must be noticed before the destination is created, or an empty backup would
    // be left behind.
    EXPECT_FALSE(fs::exists(Win("MISSING.BAK")));
}

// Another user leaves a world-writable NOTES.INI in a shared sticky directory and plants
// NOTES.BAK as a link to the victim's own file: the victim's backup replaces the link and never
// writes through it. As root the victim is the user nobody and the planter root; as a user, both
// are that user, which still shows that the link is replaced.
TEST_F(FileUtilsTest, CopyFileReplacesALinkAtTheDestination) {
    const fs::path shared = Win("SHARED");
    const fs::path home = Win("HOME");
    fs::create_directory(shared);
    fs::create_directory(home);
    // With the sticky bit everyone may create files here, but only an entry's owner, the
    // directory's owner or root may remove or replace it.
    ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
    prefix_.WriteFile(home / "PROFILE", "victim's own\n");
    ASSERT_EQ(::chmod((home / "PROFILE").c_str(), 0644), 0);
    // Only root can give files away. The home directory and its file then belong to nobody, so the
    // child copying as nobody could write to the link's target if it followed the link.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chmod(prefix_.WindowsDir().c_str(), 0755), 0);
        ASSERT_EQ(::chown(home.c_str(), 65534, 65534), 0);
        ASSERT_EQ(::chown((home / "PROFILE").c_str(), 65534, 65534), 0);
    }
    prefix_.WriteFile(shared / "NOTES.INI", "[run]\ncommand=planted\n");
    ASSERT_EQ(::chmod((shared / "NOTES.INI").c_str(), 0666), 0);
    fs::create_symlink(home / "PROFILE", shared / "NOTES.BAK");

    // The step is read in the child, where the copy ran. Adding 10 keeps the failed steps apart
    // from the 0 of a successful copy.
    const int result = RunUnprivileged([] {
        return CopyFile("C:\\WINDOWS\\SHARED\\NOTES.INI", "C:\\WINDOWS\\SHARED\\NOTES.BAK")
                   ? 0
                   : 10 + static_cast<int>(platform::ini::LastWriteFailure().step);
    });
    // Holds in both branches below: whether the copy is made or refused, the target of the link
    // keeps its contents and its mode.
    EXPECT_EQ(prefix_.ReadFile(home / "PROFILE"), "victim's own\n");
    EXPECT_EQ(ModeOf(home / "PROFILE"), 0644u);
    if (::geteuid() == 0) {
        // The sticky directory lets nobody replace root's link: the copy is refused.
        EXPECT_EQ(result, 10 + static_cast<int>(platform::ini::WriteStep::kRename));
        EXPECT_TRUE(fs::is_symlink(shared / "NOTES.BAK"));
    } else {
        EXPECT_EQ(result, 0);
        EXPECT_FALSE(fs::is_symlink(shared / "NOTES.BAK"));
        EXPECT_EQ(prefix_.ReadFile(shared / "NOTES.BAK"), "[run]\ncommand=planted\n");
    }
    // A link the writer may replace is replaced, whoever owns it.
    fs::create_symlink(home / "PROFILE", Win("OWN.BAK"));
    prefix_.WriteFile(Win("OWN.INI"), "[own]\n");
    // The copy runs in the test process this time, in a directory it may write to, so the link
    // gives way to a regular file even for root.
    ASSERT_TRUE(CopyFile("C:\\WINDOWS\\OWN.INI", "C:\\WINDOWS\\OWN.BAK"));
    EXPECT_FALSE(fs::is_symlink(Win("OWN.BAK")));
    EXPECT_EQ(prefix_.ReadFile(Win("OWN.BAK")), "[own]\n");
    EXPECT_EQ(prefix_.ReadFile(home / "PROFILE"), "victim's own\n");
}

// A copy killed before its end left its staging file (".NAME.new-XXXXXX" of earlier versions,
// or a temporary file of the engine's own form); the next copy there removes them.
TEST_F(FileUtilsTest, CopyFileRemovesWhatKilledCopiesLeft) {
    prefix_.WriteFile(Win("SYSTEM.INI"), "[boot]\n");
    prefix_.WriteFile(Win(".SYSTEM.BAK.new-Ab12Cd"), "[bo");
    prefix_.WriteFile(Win(".quintell-0123456789abcdef.tmp"), "[b");
    // The name begins like a staging file but goes on after the six characters, so the cleaning
    // must match the whole form and not just the beginning.
    prefix_.WriteFile(Win(".OTHER.BAK.new-Ab12Cd.keep"), "not a staging file");
    ASSERT_TRUE(CopyFile("C:\\WINDOWS\\SYSTEM.INI", "C:\\WINDOWS\\SYSTEM.BAK"));
    EXPECT_FALSE(fs::exists(Win(".SYSTEM.BAK.new-Ab12Cd")));
    EXPECT_FALSE(fs::exists(Win(".quintell-0123456789abcdef.tmp")));
    EXPECT_TRUE(fs::exists(Win(".OTHER.BAK.new-Ab12Cd.keep")));
    EXPECT_EQ(prefix_.ReadFile(Win("SYSTEM.BAK")), "[boot]\n");
}

TEST_F(FileUtilsTest, CopyFileIntoAnUnwritableDirectoryFailsForAUser) {
    prefix_.WriteFile(Win("SYSTEM.INI"), "[boot]\n");
    ASSERT_TRUE(ChmodForAnotherUser(prefix_.WindowsDir(), 0755));
    // The child returns CopyFile's bool as its exit code, so here 0 means that the copy failed,
    // the reverse of the other tests.
    EXPECT_EQ(RunUnprivileged(
                  [] { return CopyFile("C:\\WINDOWS\\SYSTEM.INI", "C:\\WINDOWS\\SYSTEM.BAK"); }),
              0);
    EXPECT_FALSE(fs::exists(Win("SYSTEM.BAK")));
}

TEST_F(FileUtilsTest, CopyFileOnAFullDiskKeepsTheEarlierBackupWhole) {
    prefix_.WriteFile(Win("BIG.INI"), std::string(20000, 'n'));
    prefix_.WriteFile(Win("BIG.BAK"), "the earlier backup");
    const int result = RunInChild([] {
        // Ignored, so that going over the limit fails the write instead of ending the child.
        std::signal(SIGXFSZ, SIG_IGN);
        // 8192 bytes stand for the full disk: a copy of 20000 gets part of the way and then fails.
        const rlimit limit{8192, 8192};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            return 2;
        }
        // 0 is the expected failure, 1 a copy that went through, and 2 above a limit that could
        // not be set.
        return CopyFile("C:\\WINDOWS\\BIG.INI", "C:\\WINDOWS\\BIG.BAK") ? 1 : 0;
    });
    EXPECT_EQ(result, 0);
    EXPECT_EQ(prefix_.ReadFile(Win("BIG.BAK")), "the earlier backup");
    // The two files written above are the only entries allowed, so a leftover staging file shows
    // whatever its name is.
    std::size_t entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(prefix_.WindowsDir())) {
        ++entries;
    }
    EXPECT_EQ(entries, 2u);  // no partial copy left beside it
}

// A source whose reading fails (the process's own memory image answers a read at its start
// with an I/O error): what was copied is no backup and must not be taken for one.
TEST_F(FileUtilsTest, CopyFileOfASourceThatCannotBeReadFails) {
    prefix_.WriteFile(Win("MEM.BAK"), "the earlier backup");
    // Shows that the path is found and passes for a file, so the copy below fails at the reading
    // and not at a missing source.
    ASSERT_TRUE(FileExists("Z:\\PROC\\SELF\\MEM"));
    EXPECT_FALSE(CopyFile("Z:\\PROC\\SELF\\MEM", "C:\\WINDOWS\\MEM.BAK"));
    EXPECT_EQ(prefix_.ReadFile(Win("MEM.BAK")), "the earlier backup");
}

}  // namespace
