// The engine's watch of the held files is something a program turns on: without it the engine
// leaves SIGIO and the inotify queue alone, and every read still sees the file as it is.
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/ini/profile.h"
#include "support/temp_prefix.h"

namespace {

namespace fs = std::filesystem;

bool HoldsInotifyQueue() {
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        std::error_code ec;
        if (fs::read_symlink(entry.path(), ec).native() == "anon_inode:inotify") {
            return true;
        }
    }
    return false;
}

bool SigioIsDefault() {
    struct sigaction current {};
    return ::sigaction(SIGIO, nullptr, &current) == 0 && (current.sa_flags & SA_SIGINFO) == 0 &&
           current.sa_handler == SIG_DFL;
}

std::string Read(const char* key) {
    char buffer[64];
    platform::ini::GetPrivateProfileString("s", key, "-", buffer, sizeof buffer,
                                           "C:\\WINDOWS\\W.INI");
    return buffer;
}

// 0 when every read saw the file as it was and the watch is set up exactly when `enable` asks.
int ReadAndChange(const TempPrefix& prefix, bool enable) {
    if (enable && !platform::ini::EnableChangeWatch()) {
        return 10;
    }
    const fs::path file = prefix.WindowsDir() / "W.INI";
    for (int round = 1; round <= 3; ++round) {
        prefix.WriteFile(file, "[s]\r\nk=" + std::to_string(round) + "\r\n");
        // The first read, one that holds the file, and one that may be answered from memory.
        for (int read = 0; read < 3; ++read) {
            if (Read("k") != std::to_string(round)) {
                return 20 + round;
            }
        }
    }
    if (HoldsInotifyQueue() != enable) {
        return 30;
    }
    if (SigioIsDefault() == enable) {
        return 40;
    }
    return 0;
}

// The watch is state of the whole process, and other tests of this program turn it on: each
// case runs in a fresh process of this program, which runs ChangeWatchChild alone.
TEST(ChangeWatchTest, IsOffUntilAProgramTurnsItOnAndReadsFollowTheFileEitherWay) {
    for (const char* mode : {"off", "on"}) {
        const std::string command = std::string("QUINTL_CHANGE_WATCH=") + mode + " /proc/" +
                                    std::to_string(::getpid()) +
                                    "/exe --gtest_filter=ChangeWatchChild.* >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status)) << mode;
        EXPECT_EQ(WEXITSTATUS(status), 0) << "watch " << mode;
    }
}

TEST(ChangeWatchChild, ReadsAndChanges) {
    const char* mode = std::getenv("QUINTL_CHANGE_WATCH");
    if (mode == nullptr) {
        GTEST_SKIP() << "run by ChangeWatchTest in a process of its own";
    }
    const TempPrefix prefix;
    const int result = ReadAndChange(prefix, std::string_view(mode) == "on");
    EXPECT_EQ(result, 0);
    if (result != 0) {
        std::_Exit(result);
    }
}

}  // namespace
