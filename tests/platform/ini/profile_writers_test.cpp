// Writers in processes of their own on one file: concurrent writers, a writer that waits for
// a lock it cannot get, and writers killed in the middle of a write.

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "platform/ini/atomic_write.h"
#include "platform/ini/directory_lock.h"
#include "support/profile_fixture.h"
#include "support/unprivileged.h"

namespace {

// Starts the writer program: `count` keys `key`<i> into `file`, or KEY=<i> for ever when
// `count` is negative; its report of failed writes goes to `report` when one is given.
pid_t StartWriter(const std::string& file, const std::string& section, const std::string& key,
                  int count, const std::filesystem::path& report = {}) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (!report.empty()) {
            const int out = ::open(report.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            if (out < 0 || ::dup2(out, 1) < 0) {
                ::_exit(127);
            }
        }
        const std::string n = std::to_string(count);
        ::execl(QUINTL_PROFILE_WRITER, "profile_writer", file.c_str(), section.c_str(), key.c_str(),
                n.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    return pid;
}

// The writes a writer was told failed, from its report: the step of each by its index.
std::map<int, std::string> FailedWrites(const std::filesystem::path& report) {
    std::map<int, std::string> failed;
    std::ifstream in(report);
    int index = 0;
    std::string step;
    while (in >> index && std::getline(in >> std::ws, step)) {
        failed[index] = step;
    }
    return failed;
}

int ExitCode(pid_t pid) {
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

// Holds the directory's lock as a writer of this engine does while it writes.
class HeldLock {
  public:
    explicit HeldLock(const std::filesystem::path& dir)
        : fd_(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        held_ = fd_ >= 0 && ::flock(fd_, LOCK_EX | LOCK_NB) == 0;
    }
    ~HeldLock() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    bool held() const { return held_; }

  private:
    int fd_;
    bool held_ = false;
};

bool LockIsHeld(const std::filesystem::path& dir) {
    return !HeldLock(dir).held();
}

// What a writer was told holds: a write told it succeeded is in the file, one told it failed
// is not. A write may fail only by giving up its bounded wait for the lock, which a loaded
// machine (one CPU for all three) can make it do; that is no lost update.
TEST_F(ProfileFileTest, ConcurrentWritersLoseNoUpdate) {
    const std::string file = Dos("SHARED.INI");
    Put("SHARED.INI", "[a]\r\n[b]\r\n");
    constexpr int kWrites = 150;
    struct Writer {
        const char* section;
        const char* key;
        pid_t pid = 0;
    };
    Writer writers[] = {{"a", "first"}, {"b", "second"}, {"a", "third"}};
    const auto report = [&](const Writer& w) { return prefix_.Root() / w.key; };
    for (Writer& w : writers) {
        w.pid = StartWriter(file, w.section, w.key, kWrites, report(w));
        ASSERT_GT(w.pid, 0);
    }
    int lost = 0;
    int timedOut = 0;
    for (const Writer& w : writers) {
        const int code = ExitCode(w.pid);
        const std::map<int, std::string> failed = FailedWrites(report(w));
        EXPECT_EQ(code, std::min<int>(static_cast<int>(failed.size()), 100)) << w.key;
        for (int i = 0; i < kWrites; ++i) {
            const std::string value = std::to_string(i);
            const bool inFile =
                Get(w.section, (w.key + value).c_str(), "", 256, file).text == value;
            const auto f = failed.find(i);
            if (f == failed.end()) {
                lost += inFile ? 0 : 1;
            } else {
                EXPECT_EQ(f->second, "lock directory") << w.key << i;
                EXPECT_FALSE(inFile) << w.key << i << " was told it failed";
                ++timedOut;
            }
        }
    }
    EXPECT_EQ(lost, 0) << "of " << 3 * kWrites - timedOut << " updates told they succeeded";
    RecordProperty("writes_that_gave_up_waiting", timedOut);
    EXPECT_EQ(WindowsDirEntries(), std::vector<std::string>{"SHARED.INI"});
}

// Another writer holds the lock with its temporary file: the write waits its bounded time,
// changes nothing and leaves the other writer's file alone.
TEST_F(ProfileFileTest, AWriterThatCannotLockChangesNothing) {
    const std::string before = "[s]\r\nk=1\r\n";
    Put("WAIT.INI", before);
    const std::string theirs = platform::ini::TemporaryName();
    Put(theirs, "being written");
    HeldLock lock(prefix_.WindowsDir());
    ASSERT_TRUE(lock.held());
    const std::string file = Dos("WAIT.INI");
    const auto start = std::chrono::steady_clock::now();
    const int code = RunInChild([&] {
        return platform::ini::WritePrivateProfileString("s", "k", "2", file.c_str()) ? 1 : 0;
    });
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(code, 0);
    EXPECT_LT(waited, std::chrono::seconds(30)) << "the wait is bounded";
    EXPECT_EQ(Disk("WAIT.INI"), before);
    EXPECT_EQ(Disk(theirs), "being written");
    EXPECT_EQ(WindowsDirEntries().size(), 2u);
}

// Writers killed while they hold the lock, so certainly in the middle of a write (stopped
// first, and the lock seen still held while they stand still): the file is the old or the new
// contents, the next writer gets the lock, and what the killed ones left is gone after it.
TEST_F(ProfileFileTest, WritersKilledMidWriteLeaveNoTornFileAndNoLeftovers) {
    std::string big = "[big]\r\n";
    for (int i = 0; big.size() < 4'000'000; ++i) {
        big += "line" + std::to_string(i) + "=some value to make the file large\r\n";
    }
    Put("KILLED.INI", "[s]\r\nk=start\r\n" + big);
    const std::string file = Dos("KILLED.INI");
    const std::regex whole("\\[s\\]\r\nk=(start|[0-9]+)\r\n");
    std::mt19937 random(2024);
    std::uniform_int_distribution<int> delay(0, 60);
    int midWrite = 0;
    for (int round = 0; round < 12; ++round) {
        const pid_t pid = StartWriter(file, "s", "k", -1);
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(20 + delay(random)));
        for (int tries = 0; tries < 2000 && !LockIsHeld(prefix_.WindowsDir()); ++tries) {
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
        ::kill(pid, SIGSTOP);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        midWrite += LockIsHeld(prefix_.WindowsDir()) ? 1 : 0;
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        const std::string now = Disk("KILLED.INI");
        std::smatch m;
        const std::string head = now.substr(0, now.find("[big]"));
        ASSERT_TRUE(std::regex_match(head, m, whole) && now.substr(head.size()) == big)
            << "torn after round " << round;
    }
    EXPECT_GE(midWrite, 6) << "kills that landed while the lock was held";

    // What a writer killed between its temporary file and the rename leaves.
    const std::string leftover = platform::ini::TemporaryName();
    Put(leftover, "half");
    Put("KEEP.TMP", "a file of the user's");
    ASSERT_TRUE(platform::ini::WritePrivateProfileString("s", "k", "after", file.c_str()));
    EXPECT_EQ(Get("s", "k", "", 256, file).text, "after");
    EXPECT_EQ(WindowsDirEntries(), (std::vector<std::string>{"KEEP.TMP", "KILLED.INI"}));
}

// In a directory too large to list on every write, what killed writers left goes when the
// mark of a write in progress shows one died; without it the directory is not listed. A link
// planted at the mark's name is never written through.
TEST_F(ProfileFileTest, InALargeDirectoryLeftoversGoWhenTheMarkShowsAWriterDied) {
    using platform::ini::DirectoryLock;
    const std::filesystem::path dir = prefix_.WindowsDir();
    const auto dirBytes = [&dir] {
        struct stat st {};
        return ::stat(dir.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : 0LL;
    };
    for (int i = 0; dirBytes() <= DirectoryLock::kSmallDirectoryBytes; ++i) {
        ASSERT_LT(i, 100'000) << "the directory's size does not grow with its entries";
        std::ofstream(dir / ("NEIGHBOUR" + std::to_string(i) + ".INI"));
    }
    Put("LARGE.INI", "[s]\r\nk=1\r\n");
    const std::string file = Dos("LARGE.INI");
    const auto present = [&](const std::string& name) {
        return std::filesystem::exists(std::filesystem::symlink_status(dir / name));
    };

    const std::string killed = platform::ini::TemporaryName();
    Put(killed, "half");
    Put(DirectoryLock::kWriteMark, "");
    ASSERT_TRUE(platform::ini::WritePrivateProfileString("s", "k", "2", file.c_str()));
    EXPECT_FALSE(present(killed));
    EXPECT_FALSE(present(DirectoryLock::kWriteMark));

    const std::string unmarked = platform::ini::TemporaryName();
    Put(unmarked, "no writer died: not looked for");
    ASSERT_TRUE(platform::ini::WritePrivateProfileString("s", "k", "3", file.c_str()));
    EXPECT_TRUE(present(unmarked));
    EXPECT_FALSE(present(DirectoryLock::kWriteMark));

    Put("VICTIM.TXT", "not to be touched");
    std::filesystem::create_symlink(dir / "VICTIM.TXT", dir / DirectoryLock::kWriteMark);
    ASSERT_TRUE(platform::ini::WritePrivateProfileString("s", "k", "4", file.c_str()));
    EXPECT_FALSE(present(unmarked)) << "a mark that is no file of ours: listed every time";
    EXPECT_TRUE(std::filesystem::is_symlink(dir / DirectoryLock::kWriteMark));
    EXPECT_EQ(Disk("VICTIM.TXT"), "not to be touched");
    EXPECT_EQ(Get("s", "k", "", 256, file).text, "4");
}

// Earlier writers took no lock and named their temporary files after the target and their
// process: such a file goes only once that process is gone.
TEST_F(ProfileFileTest, LeftoversOfEarlierWritersGoOnlyWhenTheirProcessIsGone) {
    const pid_t gone = ::fork();
    if (gone == 0) {
        ::_exit(0);
    }
    ASSERT_EQ(ExitCode(gone), 0);
    const std::string dead = ".OLD.INI.qtmp" + std::to_string(gone) + "-3";
    const std::string alive = ".OLD.INI.qtmp" + std::to_string(::getpid()) + "-0";
    Put(dead, "half");
    Put(alive, "being written");
    Put(".OLD.INI.qtmp-notanumber", "a file of the user's");
    ASSERT_TRUE(platform::ini::WritePrivateProfileString("s", "k", "1", Dos("OLD.INI").c_str()));
    EXPECT_EQ(WindowsDirEntries(),
              (std::vector<std::string>{".OLD.INI.qtmp-notanumber", alive, "OLD.INI"}));
}

}  // namespace
