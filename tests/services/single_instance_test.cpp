// Where the single-copy lock and socket live, who may talk to the running copy, and what the
// running copy is handed.
#include "services/single_instance.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

#include "support/temp_prefix.h"

namespace fs = std::filesystem;

namespace {

constexpr int kDeadlineMs = 30000;  // a bound for a hang, not a speed check

// Sets an environment variable for one test, or removes it, and puts it back afterwards.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            saved_ = old;
        }
        value ? ::setenv(name, value->c_str(), 1) : ::unsetenv(name);
    }
    ~ScopedEnv() { saved_ ? ::setenv(name_, saved_->c_str(), 1) : ::unsetenv(name_); }

  private:
    const char* name_;
    std::optional<std::string> saved_;
};

fs::perms Perms(const fs::path& path) {
    return fs::symlink_status(path).permissions() & fs::perms::mask;
}

// Entries of the shared temporary directory left by copies for this prefix.
std::vector<std::string> LeftInTmp(const QString& name) {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(QDir::tempPath().toStdString())) {
        if (entry.path().filename().string().find(name.toStdString()) != std::string::npos) {
            found.push_back(entry.path().string());
        }
    }
    return found;
}

// A second copy's hand-over, in a child (it blocks until answered) while this process's event
// loop serves it; its result, or nullopt when the child did not end normally.
std::optional<services::HandOverResult> HandOverFromChild(const QString& name,
                                                          const QByteArray& file = {},
                                                          const QByteArray& display = {},
                                                          const QByteArray& startupId = {}) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        services::SingleInstance second(name);
        ::_exit(static_cast<int>(second.HandOver(file, display, startupId)));
    }
    int status = -1;
    if (pid < 0 ||
        !QTest::qWaitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, kDeadlineMs) ||
        !WIFEXITED(status)) {
        return std::nullopt;
    }
    return static_cast<services::HandOverResult>(WEXITSTATUS(status));
}

class SingleInstanceTest : public ::testing::Test {
  protected:
    fs::path Dir(const char* name) const {
        fs::path dir = prefix_.Root() / name;
        fs::create_directories(dir);
        fs::permissions(dir, fs::perms::owner_all);
        return dir;
    }
    TempPrefix prefix_;
};

TEST_F(SingleInstanceTest, LockAndSocketLiveInTheRuntimeDirectoryAndGoWithTheCopy) {
    const fs::path runtime = Dir("runtime");
    ScopedEnv env("XDG_RUNTIME_DIR", runtime.string());
    const QString name = services::SingleInstance::DefaultServerName();
    {
        services::SingleInstance running(name);
        ASSERT_TRUE(running.Listen());
        EXPECT_EQ(running.LockPath().toStdString(),
                  (runtime / (name.toStdString() + ".lock")).string());
        EXPECT_EQ(running.SocketPath().toStdString(), (runtime / name.toStdString()).string());
        EXPECT_TRUE(fs::is_regular_file(running.LockPath().toStdString()));
        EXPECT_TRUE(fs::is_socket(running.SocketPath().toStdString()));
        EXPECT_EQ(Perms(running.LockPath().toStdString()),
                  fs::perms::owner_read | fs::perms::owner_write);

        services::SingleInstance second(name);
        EXPECT_FALSE(second.Listen());
        EXPECT_TRUE(LeftInTmp(name).empty());
    }
    EXPECT_TRUE(fs::is_empty(runtime));  // nothing piles up, prefix after prefix
    services::SingleInstance next(name);
    EXPECT_TRUE(next.Listen());
}

// Without a runtime directory of its own, the user's cache holds a directory closed to others.
TEST_F(SingleInstanceTest, WithoutAPrivateRuntimeDirectoryAPrivateDirectoryOfTheUserServes) {
    const fs::path cache = Dir("cache");
    const fs::path open = Dir("open");
    fs::permissions(open, fs::perms::all);  // as /tmp: everyone may write
    ScopedEnv cacheEnv("XDG_CACHE_HOME", cache.string());
    const fs::path ours = Dir("ours");
    ::symlink(ours.c_str(), (prefix_.Root() / "link").c_str());
    for (const std::optional<std::string>& runtime :
         {std::optional<std::string>(), std::optional<std::string>(""),
          std::optional<std::string>(open.string()), std::optional<std::string>("relative"),
          std::optional<std::string>((prefix_.Root() / "link").string()),
          std::optional<std::string>((prefix_.Root() / "missing").string())}) {
        SCOPED_TRACE(runtime.value_or("(unset)"));
        ScopedEnv env("XDG_RUNTIME_DIR", runtime);
        const QString dir = services::SingleInstance::RuntimeDirectory();
        ASSERT_EQ(fs::path(dir.toStdString()).parent_path(), cache / "ini-quintell");
        EXPECT_EQ(fs::path(dir.toStdString()).filename().string().rfind("run-", 0), 0u);
        EXPECT_EQ(Perms(dir.toStdString()), fs::perms::owner_all);

        services::SingleInstance running(services::SingleInstance::DefaultServerName());
        ASSERT_TRUE(running.Listen());
        EXPECT_EQ(fs::path(running.LockPath().toStdString()).parent_path(), dir.toStdString());
        EXPECT_TRUE(fs::is_empty(open));
    }
    // One opened up by hand is closed again before it is used.
    ScopedEnv env("XDG_RUNTIME_DIR", std::nullopt);
    const fs::path run = services::SingleInstance::RuntimeDirectory().toStdString();
    fs::permissions(run, fs::perms::all);
    EXPECT_EQ(services::SingleInstance::RuntimeDirectory().toStdString(), run.string());
    EXPECT_EQ(Perms(run), fs::perms::owner_all);
}

TEST_F(SingleInstanceTest, TheRunningCopyIsHandedTheFileInItsBytes) {
    ScopedEnv env("XDG_RUNTIME_DIR", Dir("runtime").string());
    const QString name = services::SingleInstance::DefaultServerName();
    services::SingleInstance running(name);
    ASSERT_TRUE(running.Listen());
    std::vector<QByteArray> received;
    QObject::connect(&running, &services::SingleInstance::activationRequested,
                     [&](const QByteArray& file) { received.push_back(file); });

    const std::vector<QByteArray> files = {QByteArray(), QByteArray("/home/anne/win.ini"),
                                           QByteArray("C:\\WINDOWS\\SYSTEM.INI"),
                                           QByteArray("/tmp/a b\n%20\xe9.ini")};
    for (const QByteArray& file : files) {
        EXPECT_EQ(HandOverFromChild(name, file), services::HandOverResult::kDone);
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return received.size() == files.size(); }, kDeadlineMs));
    EXPECT_EQ(received, files);
}

// The handler of a request may run a dialog (the path message) for as long as the user likes.
// The new copy has had its answer before, and the running copy survives the new copy's
// socket going while the dialog's loop runs.
TEST_F(SingleInstanceTest, ADialogInTheHandlerHoldsUpNeitherCopy) {
    ScopedEnv env("XDG_RUNTIME_DIR", Dir("runtime").string());
    const QString name = services::SingleInstance::DefaultServerName();
    services::SingleInstance running(name);
    ASSERT_TRUE(running.Listen());
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        services::SingleInstance second(name);
        ::_exit(static_cast<int>(second.HandOver("/missing.ini")));
    }
    int status = -1;
    bool endedInTheDialog = false;
    int requests = 0;
    QObject::connect(&running, &services::SingleInstance::activationRequested, [&] {
        if (++requests > 1) {
            return;
        }
        // Longer than the new copy waits for an answer, unless it ends first.
        endedInTheDialog =
            QTest::qWaitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, kDeadlineMs);
        QTest::qWait(100);  // its socket is closed and deleted in here
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return status != -1; }, kDeadlineMs));
    EXPECT_TRUE(endedInTheDialog);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(static_cast<services::HandOverResult>(WEXITSTATUS(status)),
              services::HandOverResult::kDone);
    QTest::qWait(100);
    // The running copy still serves the next one.
    EXPECT_EQ(HandOverFromChild(name), services::HandOverResult::kDone);
    EXPECT_TRUE(QTest::qWaitFor([&] { return requests == 2; }, kDeadlineMs));
}

// The start-up id goes with the request; a copy on another display is turned away, so that
// it can say so rather than open its file where nobody sees it.
TEST_F(SingleInstanceTest, TheStartupIdIsHandedOverAndAnotherDisplayIsRefused) {
    ScopedEnv env("XDG_RUNTIME_DIR", Dir("runtime").string());
    const QString name = services::SingleInstance::DefaultServerName();
    services::SingleInstance running(name);
    ASSERT_TRUE(running.Listen());
    running.SetDisplay("xcb :0");
    std::vector<std::pair<QByteArray, QByteArray>> received;
    QObject::connect(&running, &services::SingleInstance::activationRequested,
                     [&](const QByteArray& file, const QByteArray& startupId) {
                         received.emplace_back(file, startupId);
                     });
    EXPECT_EQ(HandOverFromChild(name, "/a.ini", "xcb :1", "id-1"),
              services::HandOverResult::kOtherDisplay);
    EXPECT_EQ(HandOverFromChild(name, "/b.ini", "wayland wayland-0", "id-2"),
              services::HandOverResult::kOtherDisplay);
    EXPECT_EQ(HandOverFromChild(name, "/c.ini", "xcb :0", "launch/1 2_TIME3"),
              services::HandOverResult::kDone);
    EXPECT_EQ(HandOverFromChild(name, "/d.ini"), services::HandOverResult::kDone);
    EXPECT_TRUE(QTest::qWaitFor([&] { return received.size() == 2; }, kDeadlineMs));
    const std::vector<std::pair<QByteArray, QByteArray>> expected = {{"/c.ini", "launch/1 2_TIME3"},
                                                                     {"/d.ini", ""}};
    EXPECT_EQ(received, expected);
}

// A socket's address holds 107 bytes; a runtime directory (or a home for the fallback) may be
// longer, and the single copy must work all the same.
TEST_F(SingleInstanceTest, ARuntimeDirectoryOfAnyLengthServes) {
    const fs::path runtime = Dir(std::string(180, 'r').c_str());
    ASSERT_GT(runtime.string().size(), 107u);
    ScopedEnv env("XDG_RUNTIME_DIR", runtime.string());
    const QString name = services::SingleInstance::DefaultServerName();
    {
        services::SingleInstance running(name);
        ASSERT_TRUE(running.Listen());
        EXPECT_TRUE(fs::is_socket(running.SocketPath().toStdString()));
        int requests = 0;
        QObject::connect(&running, &services::SingleInstance::activationRequested,
                         [&] { ++requests; });
        EXPECT_EQ(HandOverFromChild(name, "/x.ini"), services::HandOverResult::kDone);
        EXPECT_TRUE(QTest::qWaitFor([&] { return requests == 1; }, kDeadlineMs));
        EXPECT_EQ(requests, 1);
    }
    EXPECT_TRUE(fs::is_empty(runtime));
    EXPECT_EQ(HandOverFromChild(name), services::HandOverResult::kNotReached);
}

// Even where another user can reach the socket (its directory and file opened up by hand),
// the running copy takes nothing from them: the peer's user is checked on the connection, not
// its group (one peer shares the running copy's group).
TEST_F(SingleInstanceTest, AnotherUserIsTurnedAway) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to act as another user: an ordinary user's process can "
                        "take no other user id, and a user namespace maps only the user's own";
    }
    const fs::path runtime = Dir("runtime");
    ScopedEnv env("XDG_RUNTIME_DIR", runtime.string());
    services::SingleInstance running(services::SingleInstance::DefaultServerName());
    ASSERT_TRUE(running.Listen());
    int requests = 0;
    QObject::connect(&running, &services::SingleInstance::activationRequested, [&] { ++requests; });
    fs::permissions(prefix_.Root(), fs::perms::all);
    fs::permissions(runtime, fs::perms::all);
    fs::permissions(running.SocketPath().toStdString(), fs::perms::all);

    // Through the directory, so that a long TMPDIR does not leave the address too short.
    const int directory = ::open(runtime.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(directory, 0);
    const std::string socketPath = "/proc/self/fd/" + std::to_string(directory) + "/" +
                                   fs::path(running.SocketPath().toStdString()).filename().string();
    constexpr uid_t kNobody = 65534;
    for (const gid_t group : {::getegid(), gid_t{kNobody}}) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            if (::setgid(group) != 0 || ::setuid(kNobody) != 0) {
                ::_exit(10);
            }
            const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            std::strncpy(address.sun_path, socketPath.c_str(), sizeof address.sun_path - 1);
            if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
                ::_exit(11);  // could not reach it at all: the test proves nothing
            }
            const char request[] = "open /etc/shadow\n";
            if (::write(fd, request, sizeof request - 1) < 0) {
                ::_exit(0);  // already closed on us
            }
            char reply[16] = {};
            timeval timeout{20, 0};
            ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
            const ssize_t got = ::read(fd, reply, sizeof reply);
            ::_exit(got == 0 || (got < 0 && errno == ECONNRESET) ? 0 : 12);  // closed, no answer
        }
        int status = -1;
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return ::waitpid(pid, &status, WNOHANG) == pid; }, kDeadlineMs));
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "group " << group;
    }
    ::close(directory);
    EXPECT_EQ(requests, 0);
}

}  // namespace
