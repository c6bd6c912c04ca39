// A read and a write of one DOS path address the same file at every moment, whatever changes on
// the way to it after the first read: links, drives, directories, spellings, and changes the
// watch hears of only as an event that names nothing.

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <thread>

#include "support/case_name.h"
#include "support/profile_fixture.h"

namespace {

namespace fs = std::filesystem;

// Re-points a symbolic link as `ln -sfn` does: a new link renamed over the old one.
void Repoint(const fs::path& link, const fs::path& target) {
    const fs::path temp = link.parent_path() / (link.filename().native() + ".new");
    fs::create_directory_symlink(target, temp);
    fs::rename(temp, link);
}

struct StaleCase {
    const char* what;
    const char* dosPath;
    // Puts the first file (k=1) where dosPath leads, and a second (k=2) elsewhere.
    std::function<void(const TempPrefix&)> setUp;
    // Makes dosPath lead to the second file; returns that file's host path.
    std::function<fs::path(const TempPrefix&)> change;
};

const StaleCase kStaleCases[] = {
    {"a directory link on the way re-pointed", "P:\\LINK\\F.INI",
     [](const TempPrefix& p) {
         p.WriteFile(p.Root() / "one" / "F.INI", "[s]\r\nk=1\r\n");
         p.WriteFile(p.Root() / "two" / "F.INI", "[s]\r\nk=2\r\n");
         const fs::path drive = p.AddDrive('P');
         fs::create_directory_symlink(p.Root() / "one", drive / "LINK");
     },
     [](const TempPrefix& p) {
         Repoint(p.Root() / "drive_p" / "LINK", p.Root() / "two");
         return p.Root() / "two" / "F.INI";
     }},
    {"a drive link re-pointed", "Q:\\F.INI",
     [](const TempPrefix& p) {
         p.WriteFile(p.Root() / "one" / "F.INI", "[s]\r\nk=1\r\n");
         p.WriteFile(p.Root() / "two" / "F.INI", "[s]\r\nk=2\r\n");
         p.AddDrive('Q', p.Root() / "one");
     },
     [](const TempPrefix& p) {
         Repoint(p.Prefix() / "dosdevices" / "q:", p.Root() / "two");
         return p.Root() / "two" / "F.INI";
     }},
    {"a grandparent renamed and made again", "C:\\WINDOWS\\G\\P\\F.INI",
     [](const TempPrefix& p) {
         p.WriteFile(p.WindowsDir() / "G" / "P" / "F.INI", "[s]\r\nk=1\r\n");
     },
     [](const TempPrefix& p) {
         fs::rename(p.WindowsDir() / "G", p.WindowsDir() / "G.OLD");
         p.WriteFile(p.WindowsDir() / "G" / "P" / "F.INI", "[s]\r\nk=2\r\n");
         return p.WindowsDir() / "G" / "P" / "F.INI";
     }},
    {"the exact spelling appears beside a match in another case", "C:\\WINDOWS\\SUB\\F.INI",
     [](const TempPrefix& p) { p.WriteFile(p.WindowsDir() / "SUB" / "f.ini", "[s]\r\nk=1\r\n"); },
     [](const TempPrefix& p) {
         p.WriteFile(p.WindowsDir() / "SUB" / "F.INI", "[s]\r\nk=2\r\n");
         return p.WindowsDir() / "SUB" / "F.INI";
     }},
    {"the exact spelling of a directory appears", "C:\\WINDOWS\\DIR\\F.INI",
     [](const TempPrefix& p) { p.WriteFile(p.WindowsDir() / "dir" / "F.INI", "[s]\r\nk=1\r\n"); },
     [](const TempPrefix& p) {
         p.WriteFile(p.WindowsDir() / "DIR" / "F.INI", "[s]\r\nk=2\r\n");
         return p.WindowsDir() / "DIR" / "F.INI";
     }},
};

void PrintTo(const StaleCase& c, std::ostream* os) {
    *os << c.what;
}

class ProfileStaleReadTest : public ProfileFileTest,
                             public ::testing::WithParamInterface<StaleCase> {};

TEST_P(ProfileStaleReadTest, AReadFollowsTheFileAWriteWouldChange) {
    const StaleCase& c = GetParam();
    c.setUp(prefix_);
    std::this_thread::sleep_for(std::chrono::milliseconds(120));  // stamps old enough to trust
    // The first read, one that remembers the path and holds the file, one from memory.
    for (int read = 0; read < 3; ++read) {
        EXPECT_EQ(Get("s", "k", "", 256, c.dosPath).text, "1");
    }

    const fs::path now = c.change(prefix_);
    EXPECT_EQ(Get("s", "k", "", 256, c.dosPath).text, "2") << c.what;
    ASSERT_TRUE(platform::ini::WritePrivateProfileString("s", "k", "3", c.dosPath));
    EXPECT_EQ(prefix_.ReadFile(now), "[s]\r\nk=3\r\n");
    EXPECT_EQ(Get("s", "k", "", 256, c.dosPath).text, "3") << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, ProfileStaleReadTest, ::testing::ValuesIn(kStaleCases),
                         NameFromWhat());

// The inodes this process's inotify queues watch, as the kernel lists them.
std::set<ino_t> WatchedInodes() {
    std::set<ino_t> inodes;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        if (fs::read_symlink(entry.path(), ec).native() != "anon_inode:inotify") {
            continue;
        }
        std::ifstream info("/proc/self/fdinfo/" + entry.path().filename().native());
        for (std::string line; std::getline(info, line);) {
            unsigned long ino = 0;
            if (std::sscanf(line.c_str(), "inotify wd:%*x ino:%lx", &ino) == 1) {
                inodes.insert(static_cast<ino_t>(ino));
            }
        }
    }
    return inodes;
}

bool Watched(const fs::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && WatchedInodes().count(st.st_ino) != 0;
}

std::string ReadValue(const std::string& dosPath) {
    char buffer[64];
    platform::ini::GetPrivateProfileString("s", "k", "", buffer, sizeof buffer, dosPath.c_str());
    return buffer;
}

// The file the blind cases read: C:\WINDOWS\SUB\F.INI, spelled f.ini on disk, with a second
// name outside every directory the lookup passes.
constexpr const char* kBlindDosPath = "C:\\WINDOWS\\SUB\\F.INI";
fs::path BlindFile(const TempPrefix& p) {
    return p.WindowsDir() / "SUB" / "f.ini";
}
fs::path BlindAlias(const TempPrefix& p) {
    return p.Root() / "alias" / "F.INI";
}

// A change the watch hears of only as an event that names nothing: the watch given up, or the
// queue overflowed, before the change is made.
struct BlindCase {
    const char* what;
    // Makes the watch lose sight of the file or its directory; a reason to skip where this
    // system gives no way to.
    std::function<std::string(const TempPrefix&)> blind;
    // Makes the DOS path lead to k=2; returns the host path a write then changes.
    std::function<fs::path(const TempPrefix&)> change;
};

// Reads of files in 70 directories of their own, more than the engine watches at once.
std::string GiveUpDirectoryWatches(const TempPrefix& p) {
    for (int file = 0; file < 7; ++file) {
        std::string dos = "C:\\WINDOWS\\D" + std::to_string(file);
        fs::path host = p.WindowsDir() / ("D" + std::to_string(file));
        for (int depth = 0; depth < 9; ++depth) {
            dos += "\\" + std::to_string(depth);
            host /= std::to_string(depth);
        }
        p.WriteFile(host / "F.INI", "[s]\r\nk=0\r\n");
        ReadValue(dos + "\\F.INI");
        ReadValue(dos + "\\F.INI");
    }
    EXPECT_FALSE(Watched(BlindFile(p).parent_path())) << "still watched: the case tests nothing";
    return {};
}

// Another file saved 70 times, each time as a new file with its old one kept under another
// name: more files than the engine watches at once.
std::string GiveUpFileWatches(const TempPrefix& p) {
    const fs::path other = p.WindowsDir() / "OTHER.INI";
    for (int version = 0; version < 70; ++version) {
        p.WriteFile(p.Root() / "new.ini", "[s]\r\nk=" + std::to_string(version) + "\r\n");
        if (version > 0) {
            fs::create_hard_link(other, p.Root() / ("OTHER." + std::to_string(version)));
        }
        fs::rename(p.Root() / "new.ini", other);
        ReadValue("C:\\WINDOWS\\OTHER.INI");
    }
    EXPECT_FALSE(Watched(BlindFile(p))) << "still watched: the case tests nothing";
    return {};
}

// More events than the queue holds, about other names of a directory on the way.
std::string OverflowTheQueue(const TempPrefix& p) {
    std::ifstream limit("/proc/sys/fs/inotify/max_queued_events");
    long events = 0;
    if (!(limit >> events) || events > (1L << 20)) {
        return "the queue holds more events than this test makes (max_queued_events)";
    }
    const fs::path a = p.WindowsDir() / "A.TXT";
    const fs::path b = p.WindowsDir() / "B.TXT";
    p.WriteFile(a, "");
    p.WriteFile(b, "");
    const auto stamp = fs::last_write_time(a);
    for (long i = 0; i <= events; ++i) {
        fs::last_write_time(i % 2 == 0 ? a : b, stamp);  // alternating, so none are merged
    }
    return {};
}

fs::path ExactSpellingAppears(const TempPrefix& p) {
    p.WriteFile(p.WindowsDir() / "SUB" / "F.INI", "[s]\r\nk=2\r\n");
    return p.WindowsDir() / "SUB" / "F.INI";
}

fs::path ChangedThroughItsOtherName(const TempPrefix& p) {
    p.WriteFile(BlindAlias(p), "[s]\r\nk=2\r\n");  // in place: both names see it
    return BlindFile(p);
}

const BlindCase kBlindCases[] = {
    {"directory watches given up, then the exact spelling appears", GiveUpDirectoryWatches,
     ExactSpellingAppears},
    {"file watches given up, then the file changed through its other name", GiveUpFileWatches,
     ChangedThroughItsOtherName},
    {"the queue overflowed, then the exact spelling appears", OverflowTheQueue,
     ExactSpellingAppears},
};

void PrintTo(const BlindCase& c, std::ostream* os) {
    *os << c.what;
}

class ProfileUnheardChangeTest : public ProfileFileTest,
                                 public ::testing::WithParamInterface<BlindCase> {};

// Where the watch can no longer tell what changed, the event it gets names nothing, and a read
// then trusts neither the paths it remembered nor the files it holds.
TEST_P(ProfileUnheardChangeTest, AReadAfterAnEventThatNamesNothingFollowsTheFile) {
    const BlindCase& c = GetParam();
    prefix_.WriteFile(BlindFile(prefix_), "[s]\r\nk=1\r\n");
    fs::create_directories(BlindAlias(prefix_).parent_path());
    fs::create_hard_link(BlindFile(prefix_), BlindAlias(prefix_));
    std::this_thread::sleep_for(std::chrono::milliseconds(120));  // stamps old enough to trust
    for (int read = 0; read < 3; ++read) {
        ASSERT_EQ(ReadValue(kBlindDosPath), "1");  // the last from memory
    }
    if (!Watched(BlindFile(prefix_)) || !Watched(BlindFile(prefix_).parent_path())) {
        GTEST_SKIP() << "the file is not watched here (a network or user-space file system?)";
    }

    if (const std::string skip = c.blind(prefix_); !skip.empty()) {
        GTEST_SKIP() << skip;
    }
    const fs::path now = c.change(prefix_);
    EXPECT_EQ(ReadValue(kBlindDosPath), "2") << c.what;
    ASSERT_TRUE(platform::ini::WritePrivateProfileString("s", "k", "3", kBlindDosPath));
    EXPECT_EQ(prefix_.ReadFile(now), "[s]\r\nk=3\r\n");
    EXPECT_EQ(ReadValue(kBlindDosPath), "3") << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, ProfileUnheardChangeTest, ::testing::ValuesIn(kBlindCases),
                         NameFromWhat());

}  // namespace
