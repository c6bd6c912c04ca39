// The thread that does half of a large file's work takes no signal, leaves the mask of the
// thread that started it as it was, and hands back what its work threw.
#include "platform/ini/quiet_thread.h"

#include <pthread.h>
#include <signal.h>

#include <stdexcept>

#include <gtest/gtest.h>

namespace {

TEST(QuietThreadTest, TakesNoSignalAndLeavesTheStarterAsItWas) {
    sigset_t before;
    ASSERT_EQ(::pthread_sigmask(SIG_SETMASK, nullptr, &before), 0);
    bool blocksAll = false;
    std::future<void> done = platform::ini::StartQuietly([&blocksAll] {
        sigset_t mask;
        if (::pthread_sigmask(SIG_SETMASK, nullptr, &mask) == 0) {
            blocksAll = sigismember(&mask, SIGIO) == 1 && sigismember(&mask, SIGINT) == 1 &&
                        sigismember(&mask, SIGTERM) == 1 && sigismember(&mask, SIGCHLD) == 1;
        }
    });
    ASSERT_TRUE(done.valid());
    done.get();
    EXPECT_TRUE(blocksAll);
    sigset_t after;
    ASSERT_EQ(::pthread_sigmask(SIG_SETMASK, nullptr, &after), 0);
    for (const int signal : {SIGIO, SIGINT, SIGTERM, SIGCHLD, SIGUSR1}) {
        EXPECT_EQ(sigismember(&after, signal), sigismember(&before, signal)) << signal;
    }
}

TEST(QuietThreadTest, HandsBackWhatItsWorkThrew) {
    std::future<void> done =
        platform::ini::StartQuietly([] { throw std::runtime_error("no room"); });
    ASSERT_TRUE(done.valid());
    EXPECT_THROW(done.get(), std::runtime_error);
}

}  // namespace
