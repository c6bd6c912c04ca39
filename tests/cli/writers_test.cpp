// Several tool processes writing one file at once: the lock every writer of the engine takes
// keeps each one's changes.

#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "cli_fixture.h"

namespace {

// A child process that runs the tool once per argument list, one after the other; its exit
// code is the number of runs that failed.
pid_t StartWriter(const std::vector<std::vector<std::string>>& runs) {
    const pid_t pid = ::fork();
    if (pid != 0) {
        return pid;
    }
    int failed = 0;
    const std::string exe = CliExecutable().string();
    for (const auto& args : runs) {
        std::vector<std::string> words{exe};
        words.insert(words.end(), args.begin(), args.end());
        std::vector<char*> argv;
        argv.reserve(words.size() + 1);
        for (auto& w : words) {
            argv.push_back(w.data());
        }
        argv.push_back(nullptr);
        const pid_t child = ::fork();
        if (child == 0) {
            ::execv(exe.c_str(), argv.data());
            ::_exit(127);
        }
        int status = 0;
        if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0) {
            ++failed;
        }
    }
    ::_exit(failed);
}

int Wait(pid_t pid) {
    int status = 0;
    return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(CliTest, ConcurrentWritersLoseNoUpdate) {
    Put("A.INI", "[s]\r\nfirst=1\r\n");
    constexpr int kRuns = 40;
    std::vector<std::vector<std::string>> a;
    std::vector<std::vector<std::string>> b;
    for (int i = 0; i < kRuns; ++i) {
        a.push_back({"set", "A.INI", "s", "a" + std::to_string(i), std::to_string(i)});
        b.push_back({"set", "A.INI", "t", "b" + std::to_string(i), std::to_string(i)});
    }
    const pid_t first = StartWriter(a);
    const pid_t second = StartWriter(b);
    ASSERT_EQ(Wait(first), 0);
    ASSERT_EQ(Wait(second), 0);
    for (int i = 0; i < kRuns; ++i) {
        EXPECT_EQ(RunCli({"get", "A.INI", "s", "a" + std::to_string(i)}).out,
                  std::to_string(i) + "\n");
        EXPECT_EQ(RunCli({"get", "A.INI", "t", "b" + std::to_string(i)}).out,
                  std::to_string(i) + "\n");
    }
    EXPECT_EQ(Entries(), std::vector<std::string>{"A.INI"});
}

}  // namespace
