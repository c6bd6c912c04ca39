// A mount or unmount on the way to a held file changes where its DOS path leads without a word
// from inotify. A program with the change watch on (the window) reads and writes the file the
// path leads to now, as a new process would.
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>

#include <gtest/gtest.h>

#include "platform/ini/profile.h"
#include "support/case_name.h"
#include "support/temp_prefix.h"
#include "support/unprivileged.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kDosPath = "C:\\WINDOWS\\SUB\\F.INI";

// Where a case puts its files: the temporary directory and the host Windows directory.
struct Places {
    fs::path root;
    fs::path windows;
};

void Put(const fs::path& file, const std::string& bytes) {
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << bytes;
}

std::string Contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Bind(const fs::path& from, const fs::path& onto) {
    return ::mount(from.c_str(), onto.c_str(), nullptr, MS_BIND, nullptr) == 0;
}

struct MountCase {
    const char* what;
    // Before the program starts: a file with k=1 and one with k=2.
    std::function<void(const Places&)> setUp;
    // In the program's own mount namespace, before its first read; false when it fails.
    std::function<bool(const Places&)> before;
    // After the reads: makes the DOS path lead to the file with k=2. Its host path, where a
    // write then lands; none when a write there cannot replace the file (a file mounted over a
    // file); nullopt when the mount fails.
    std::function<std::optional<fs::path>(const Places&)> change;
};

const MountCase kMountCases[] = {
    {"a directory bind-mounted over the file's directory",
     [](const Places& p) {
         Put(p.windows / "SUB" / "F.INI", "[s]\r\nk=1\r\n");
         Put(p.root / "other" / "F.INI", "[s]\r\nk=2\r\n");
     },
     [](const Places&) { return true; },
     [](const Places& p) -> std::optional<fs::path> {
         if (!Bind(p.root / "other", p.windows / "SUB")) {
             return std::nullopt;
         }
         return p.root / "other" / "F.INI";
     }},
    {"a directory bind-mounted over a directory on the way",
     [](const Places& p) {
         Put(p.windows / "SUB" / "F.INI", "[s]\r\nk=1\r\n");
         Put(p.root / "other" / "SUB" / "F.INI", "[s]\r\nk=2\r\n");
     },
     [](const Places&) { return true; },
     [](const Places& p) -> std::optional<fs::path> {
         if (!Bind(p.root / "other", p.windows)) {
             return std::nullopt;
         }
         return p.root / "other" / "SUB" / "F.INI";
     }},
    {"a file bind-mounted over the file",
     [](const Places& p) {
         Put(p.windows / "SUB" / "F.INI", "[s]\r\nk=1\r\n");
         Put(p.root / "other" / "F.INI", "[s]\r\nk=2\r\n");
     },
     [](const Places&) { return true; },
     [](const Places& p) -> std::optional<fs::path> {
         if (!Bind(p.root / "other" / "F.INI", p.windows / "SUB" / "F.INI")) {
             return std::nullopt;
         }
         return fs::path();
     }},
    {"the directory mounted over the file's directory taken away",
     [](const Places& p) {
         Put(p.windows / "SUB" / "F.INI", "[s]\r\nk=2\r\n");
         Put(p.root / "other" / "F.INI", "[s]\r\nk=1\r\n");
     },
     [](const Places& p) { return Bind(p.root / "other", p.windows / "SUB"); },
     [](const Places& p) -> std::optional<fs::path> {
         if (::umount((p.windows / "SUB").c_str()) != 0) {
             return std::nullopt;
         }
         return p.windows / "SUB" / "F.INI";
     }},
};

void PrintTo(const MountCase& c, std::ostream* os) {
    *os << c.what;
}

// What the program's exit code says.
enum Outcome : int {
    kFollowed = 0,
    kNoNamespace = 77,
    kNoWatch = 78,
    kFirstReadsWrong = 20,
    kMountFailed = 30,
    kReadTheOldFile = 40,
    kWriteFailed = 50,
    kWroteElsewhere = 51,
    kReadAfterWriteWrong = 60,
};

std::string Read() {
    char buffer[64];
    platform::ini::GetPrivateProfileString("s", "k", "-", buffer, sizeof buffer, kDosPath);
    return buffer;
}

// The program: a mount namespace of its own, the watch on, the file read until it comes from
// memory, then the mount changed under it.
int ReadAcrossTheMount(const MountCase& c, const Places& p) {
    if (!EnterOwnMountNamespace()) {
        return kNoNamespace;
    }
    if (!platform::ini::EnableChangeWatch()) {
        return kNoWatch;
    }
    if (!c.before(p)) {
        return kMountFailed;
    }
    for (int read = 0; read < 3; ++read) {  // the last from memory
        if (Read() != "1") {
            return kFirstReadsWrong;
        }
    }
    const std::optional<fs::path> now = c.change(p);
    if (!now) {
        return kMountFailed;
    }
    if (Read() != "2") {
        return kReadTheOldFile;
    }
    if (now->empty()) {
        return kFollowed;
    }
    if (!platform::ini::WritePrivateProfileString("s", "k", "3", kDosPath)) {
        return kWriteFailed;
    }
    if (Contents(*now) != "[s]\r\nk=3\r\n") {
        return kWroteElsewhere;
    }
    return Read() == "3" ? kFollowed : kReadAfterWriteWrong;
}

class ProfileMountTest : public ::testing::TestWithParam<MountCase> {};

// The watch is set up once per process, and the mounts must stay in a namespace of their own:
// each case runs in a fresh process of this program, which runs ProfileMountChild alone.
TEST_P(ProfileMountTest, AReadFollowsTheFileThePathLeadsToNow) {
    const MountCase& c = GetParam();
    const TempPrefix prefix;
    const Places places{prefix.Root(), prefix.WindowsDir()};
    c.setUp(places);
    std::this_thread::sleep_for(std::chrono::milliseconds(120));  // stamps old enough to trust
    ::setenv("QUINTL_MOUNT_CASE", c.what, 1);
    ::setenv("QUINTL_MOUNT_ROOT", places.root.c_str(), 1);
    ::setenv("QUINTL_MOUNT_WINDOWS", places.windows.c_str(), 1);
    const std::string command = "/proc/" + std::to_string(::getpid()) +
                                "/exe --gtest_filter=ProfileMountChild.* >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    ::unsetenv("QUINTL_MOUNT_CASE");
    ::unsetenv("QUINTL_MOUNT_ROOT");
    ::unsetenv("QUINTL_MOUNT_WINDOWS");
    ASSERT_TRUE(WIFEXITED(status));
    switch (WEXITSTATUS(status)) {
        case kNoNamespace:
            GTEST_SKIP() << "no mount namespace for this process (nor a user namespace to make "
                            "one in)";
        case kNoWatch:
            GTEST_SKIP() << "the system offers no change watch";
        case kMountFailed:
            GTEST_SKIP() << "the namespace allows no such mount here: " << c.what;
        default:
            break;
    }
    EXPECT_EQ(WEXITSTATUS(status), kFollowed)
        << c.what
        << ": 20 the first reads were wrong, 40 the old file was read after the mount "
           "changed, 50 the write failed, 51 it went elsewhere, 60 the read after it was wrong";
}

INSTANTIATE_TEST_SUITE_P(Cases, ProfileMountTest, ::testing::ValuesIn(kMountCases), NameFromWhat());

TEST(ProfileMountChild, ReadsAcrossTheMount) {
    const char* what = std::getenv("QUINTL_MOUNT_CASE");
    const char* root = std::getenv("QUINTL_MOUNT_ROOT");
    const char* windows = std::getenv("QUINTL_MOUNT_WINDOWS");
    if (what == nullptr || root == nullptr || windows == nullptr) {
        GTEST_SKIP() << "run by ProfileMountTest in a process of its own";
    }
    for (const MountCase& c : kMountCases) {
        if (std::string_view(c.what) == what) {
            std::_Exit(ReadAcrossTheMount(c, Places{root, windows}));
        }
    }
    ADD_FAILURE() << "no case " << what;
}

}  // namespace
