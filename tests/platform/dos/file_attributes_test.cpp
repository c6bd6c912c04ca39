/*
 * Checks how GetFileAttributes and OpenFile judge host files reached through DOS paths. The
 * fixture fills the Windows directory of a temporary prefix with different kinds of entry, and the
 * first two tests look these up from tables of path and expected result. Attributes describe
 * directories and special files too, while the existence test accepts regular files alone. The
 * last test repeats some lookups without privilege, because root passes permission checks that an
 * ordinary user fails.
 */
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

#include <gtest/gtest.h>

#include "platform/dos/dos_fs.h"
#include "support/temp_prefix.h"
#include "support/unprivileged.h"

namespace fs = std::filesystem;
using namespace platform::dos;

namespace {

// A directory holding one of everything the attribute and existence rules tell apart.
class FileKindsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const fs::path w = prefix_.WindowsDir();
        prefix_.WriteFile(w / "PLAIN.INI", "[a]\n");
        prefix_.WriteFile(w / "LOCKED.INI", "[a]\n");
        ::chmod((w / "LOCKED.INI").c_str(), 0444);
        prefix_.WriteFile(w / ".HIDDEN.INI", "[a]\n");
        prefix_.MakeDir(w / "DIR.INI");
        ASSERT_EQ(::mkfifo((w / "FIFO.INI").c_str(), 0644), 0);
        // A link to /dev/null gives a device to look up without mknod, which needs privilege.
        fs::create_symlink("/dev/null", w / "DEV.INI");
        fs::create_symlink("PLAIN.INI", w / "LINK.INI");
        fs::create_symlink("MISSING.INI", w / "DANGLING.INI");
        socket_ = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        // Bound through the directory: a long TMPDIR leaves the full path too long for an
        // address.
        const int directory = ::open(w.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(directory, 0);
        // With a one-digit descriptor this is 14 + 1 + 9 = 24 bytes, which fits sun_path however
        // long the real directory is. The descriptor has to stay open until bind has resolved the
        // path.
        const std::string path = "/proc/self/fd/" + std::to_string(directory) + "/SOCK.INI";
        std::memcpy(addr.sun_path, path.c_str(), path.size() + 1);
        // The result is kept so that the descriptor is closed before a failed assertion can leave
        // SetUp.
        const int bound = ::bind(socket_, reinterpret_cast<sockaddr*>(&addr), sizeof(addr));
        ::close(directory);
        ASSERT_EQ(bound, 0);
    }
    void TearDown() override { ::close(socket_); }

    TempPrefix prefix_;
    int socket_ = -1;
};

// Links are followed: LINK.INI reports its target's FA_ARCHIVE, and DANGLING.INI, whose target
// does not exist, has no attributes. A trailing backslash makes PLAIN.INI name nothing.
TEST_F(FileKindsTest, AttributesFollowTheFileKind) {
    struct Case {
        const char* path;
        std::optional<unsigned> attributes;
    } cases[] = {
        {"C:\\WINDOWS\\PLAIN.INI", FA_ARCHIVE},
        {"c:\\windows\\plain.ini", FA_ARCHIVE},
        {"C:\\WINDOWS\\LOCKED.INI", FA_ARCHIVE | FA_READONLY},
        {"C:\\WINDOWS\\.HIDDEN.INI", FA_ARCHIVE | FA_HIDDEN},
        {"C:\\WINDOWS\\DIR.INI", FA_DIRECTORY},
        {"C:\\WINDOWS\\FIFO.INI", FA_SYSTEM},
        {"C:\\WINDOWS\\SOCK.INI", FA_SYSTEM},
        {"C:\\WINDOWS\\DEV.INI", FA_SYSTEM},
        {"C:\\WINDOWS\\LINK.INI", FA_ARCHIVE},
        {"C:\\WINDOWS\\DANGLING.INI", std::nullopt},
        {"C:\\WINDOWS\\MISSING.INI", std::nullopt},
        {"C:\\WINDOWS\\PLAIN.INI\\", std::nullopt},
        {"C:\\", FA_DIRECTORY},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GetFileAttributes(c.path), c.attributes) << c.path;
    }
}

// DIR.INI has attributes in the test above yet counts as absent here. Wildcards are not expanded:
// *.INI fails although PLAIN.INI would match.
TEST_F(FileKindsTest, ExistenceTestOpensOnlyRegularFiles) {
    // Were the FIFO opened for reading, this test would block here.
    struct Case {
        const char* path;
        bool exists;
    } cases[] = {
        {"C:\\WINDOWS\\PLAIN.INI", true},
        {"C:\\WINDOWS\\plain.ini", true},
        {"C:\\WINDOWS\\LOCKED.INI", true},
        {"C:\\WINDOWS\\.HIDDEN.INI", true},
        {"C:\\WINDOWS\\LINK.INI", true},
        {"C:\\WINDOWS\\DIR.INI", false},
        {"C:\\WINDOWS\\FIFO.INI", false},
        {"C:\\WINDOWS\\SOCK.INI", false},
        {"C:\\WINDOWS\\DEV.INI", false},
        {"C:\\WINDOWS\\DANGLING.INI", false},
        {"C:\\WINDOWS\\MISSING.INI", false},
        {"C:\\WINDOWS\\*.INI", false},
        {"C:\\WINDOWS\\PLAIN.IN?", false},
        {"C:\\WINDOWS\\PLAIN.INI\\", false},
        {"C:\\WINDOWS", false},
        {"", false},
        {"Q:\\PLAIN.INI", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OpenFile(c.path, OF_EXIST) == 0, c.exists) << c.path;
    }
    // Without OF_EXIST even a file that is there gives -1.
    EXPECT_EQ(OpenFile("C:\\WINDOWS\\PLAIN.INI", 0), -1);
}

TEST_F(FileKindsTest, PermissionsApplyToAnUnprivilegedUser) {
    const fs::path w = prefix_.WindowsDir();
    prefix_.WriteFile(w / "SECRET.INI", "[a]\n");
    // Readable by its owner only; PLAIN.INI another user may read but not write.
    ASSERT_TRUE(ChmodForAnotherUser(w / "SECRET.INI", 0600));
    ASSERT_TRUE(ChmodForAnotherUser(w / "PLAIN.INI", 0644));
    // The codes 1 to 3 tell which check failed.
    const int result = RunUnprivileged([] {
        if (OpenFile("C:\\WINDOWS\\SECRET.INI", OF_EXIST) != -1) {
            return 1;
        }
        if (OpenFile("C:\\WINDOWS\\PLAIN.INI", OF_EXIST) != 0) {
            return 2;
        }
        // Mode 0644 has a write bit, but only for the owner: FA_READONLY goes by what the caller
        // may write.
        return GetFileAttributes("C:\\WINDOWS\\PLAIN.INI") == (FA_ARCHIVE | FA_READONLY) ? 0 : 3;
    });
    EXPECT_EQ(result, 0);
}

}  // namespace
