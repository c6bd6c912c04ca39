// Why a write failed: the step and the errno that the profile functions keep for the thread.
#include "platform/ini/write_failure.h"

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "support/profile_fixture.h"
#include "support/unprivileged.h"

namespace {

using platform::ini::WriteStep;

// Says where a case's write runs: in the test process, in a child under another user, or in a
// child whose files may not grow past 4096 bytes.
enum class Runner { kHere, kUnprivileged, kWithSmallFileLimit };

// The last failure is kept in the memory of the process that wrote, so a failure in a child has to
// be sent back before the child ends.
class WriteFailureTest : public ProfileFileTest {
  protected:
    // Runs `write` as told and gives back the failure it left; a child process hands it over
    // through a pipe. nullopt when the write succeeded or the child did not report.
    std::optional<platform::ini::WriteFailure> Failure(Runner run,
                                                       const std::function<bool()>& write) {
        // The failure is read straight after the write and on the same thread, before another
        // profile call can replace it.
        if (run == Runner::kHere) {
            return write() ? std::nullopt : std::optional(platform::ini::LastWriteFailure());
        }
        // Opened before the child starts, so that both processes hold the same pipe.
        int fds[2];
        if (::pipe(fds) != 0) {
            return std::nullopt;
        }
        // The result comes back as `code`: 0 when the failure was sent, 1 when the write
        // succeeded, 2 when the pipe did not take the whole struct.
        const auto body = [&] {
            // By default SIGXFSZ ends the process; ignored, it lets the write return EFBIG, which
            // the case expects. The limit is set in the child so that it does not bind the tests
            // that follow.
            if (run == Runner::kWithSmallFileLimit) {
                ::signal(SIGXFSZ, SIG_IGN);
                // The hard limit is lowered together with the soft one. 4096 lies between the few
                // bytes of the old file and the 8000-character value.
                const rlimit limit{4096, 4096};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
            if (write()) {
                return 1;
            }
            const platform::ini::WriteFailure f = platform::ini::LastWriteFailure();
            // The raw bytes of the struct can be sent because parent and child are the same
            // program.
            return ::write(fds[1], &f, sizeof f) == sizeof f ? 0 : 2;
        };
        const int code = run == Runner::kUnprivileged ? RunUnprivileged(body) : RunInChild(body);
        ::close(fds[1]);
        platform::ini::WriteFailure f;
        // The pipe is read only after code 0, when the whole struct is already in it, so the read
        // has nothing to wait for.
        const bool got = code == 0 && ::read(fds[0], &f, sizeof f) == sizeof f;
        ::close(fds[0]);
        return got ? std::optional(f) : std::nullopt;
    }
};

// The cases share one directory and run in table order, and the modes that one case sets stay for
// the next. A new case has to set up the modes it depends on.
TEST_F(WriteFailureTest, EachFailedWriteTellsItsStepAndErrno) {
    const std::string before = "[s]\r\nk=1\r\n";
    const std::string big(8000, 'y');
    struct Case {
        const char* name;
        // Run just before the case's write, not when the table is built, so that each case finds
        // the modes it needs.
        std::function<void()> setUp;
        Runner run;
        std::function<bool()> write;
        WriteStep step;
        int error;
    };
    const Case cases[] = {
        {"a key that would not read back", [] {}, Runner::kHere,
         [] {
             // Written out, the line would be "a=b=v", which reads back as key "a" with value
             // "b=v". The error is 0 because no system call failed.
             return platform::ini::WritePrivateProfileString("s", "a=b", "v", "C:\\WINDOWS\\X.INI");
         },
         WriteStep::kRefused, 0},
        {"a missing directory", [] {}, Runner::kHere,
         [] {
             return platform::ini::WritePrivateProfileString("s", "k", "v",
                                                             "C:\\WINDOWS\\NODIR\\X.INI");
         },
         WriteStep::kPath, ENOENT},
        {"a directory where the file should be",
         [&] { std::filesystem::create_directory(Host("DIR.INI")); }, Runner::kHere,
         [] {
             // Linux lets a directory be opened for reading and refuses the read itself with
             // EISDIR, so the step is the read and not the path.
             return platform::ini::WritePrivateProfileString("s", "k", "v", "C:\\WINDOWS\\DIR.INI");
         },
         WriteStep::kRead, EISDIR},
        {"a file without write permission",
         [&] {
             // Replacing a file by a rename asks for write permission on the directory only. The
             // file's own mode must therefore be checked first, or a read-only file would be
             // replaced.
             Put("RO.INI", before);
             ::chmod(Host("RO.INI").c_str(), 0444);
         },
         Runner::kHere,
         [] {
             return platform::ini::WritePrivateProfileString("s", "k", "2", "C:\\WINDOWS\\RO.INI");
         },
         WriteStep::kCheck, EACCES},
        {"a file of another user",
         [&] {
             // The directory is opened to everyone, so a new file could be created there; what
             // stops the write is the 0644 of the file itself.
             Put("ROOT.INI", before);
             ChmodForAnotherUser(Host("ROOT.INI"), 0644);
             ChmodForAnotherUser(prefix_.WindowsDir(), 0777);
         },
         Runner::kUnprivileged,
         [] {
             return platform::ini::WritePrivateProfileString("s", "k", "2",
                                                             "C:\\WINDOWS\\ROOT.INI");
         },
         WriteStep::kCheck, EACCES},
        {"a directory that may not be written",
         [&] {
             // The reverse of the case before: the file's 0666 passes the check, and the
             // directory's 0755 then refuses the new file, which moves the failure on to kCreate.
             Put("OPEN.INI", before);
             ChmodForAnotherUser(Host("OPEN.INI"), 0666);
             ChmodForAnotherUser(prefix_.WindowsDir(), 0755);
         },
         Runner::kUnprivileged,
         [] {
             return platform::ini::WritePrivateProfileString("s", "k", "2",
                                                             "C:\\WINDOWS\\OPEN.INI");
         },
         WriteStep::kCreate, EACCES},
        {"a file size limit below the new contents",
         [&] {
             ::chmod(prefix_.WindowsDir().c_str(), 0755);  // the user's own again
             // The old contents fit under the limit and the new ones do not, so the write gets as
             // far as putting out bytes before it fails.
             Put("BIG.INI", before);
         },
         Runner::kWithSmallFileLimit,
         [&big] {
             return platform::ini::WritePrivateProfileString("s", "k", big.c_str(),
                                                             "C:\\WINDOWS\\BIG.INI");
         },
         WriteStep::kWrite, EFBIG},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.setUp();
        const auto failure = Failure(c.run, c.write);
        // An assertion and not an expectation, since the next lines dereference the failure. It
        // ends the whole test, so the later cases do not run.
        ASSERT_TRUE(failure) << "the write succeeded";
        EXPECT_EQ(failure->step, c.step) << platform::ini::WriteStepName(failure->step);
        EXPECT_EQ(failure->error, c.error);
    }
    // Looked at after all the cases: whichever step failed, the old contents must still be there,
    // byte for byte.
    EXPECT_EQ(Disk("RO.INI"), before);
    EXPECT_EQ(Disk("ROOT.INI"), before);
    EXPECT_EQ(Disk("OPEN.INI"), before);
    EXPECT_EQ(Disk("BIG.INI"), before);
}

TEST_F(WriteFailureTest, ASucceedingWriteForgetsTheLastFailure) {
    // Leaves kPath behind, so that the kNone further down can only come from the write that
    // succeeded.
    EXPECT_FALSE(platform::ini::WritePrivateProfileString("s", "k", "v", "C:\\WINDOWS\\NO\\X.INI"));
    EXPECT_EQ(platform::ini::LastWriteFailure().step, WriteStep::kPath);
    EXPECT_TRUE(platform::ini::WritePrivateProfileString("s", "k", "v", Dos("X.INI").c_str()));
    EXPECT_EQ(platform::ini::LastWriteFailure().step, WriteStep::kNone);
    EXPECT_EQ(platform::ini::LastWriteFailure().error, 0);
    // A delete with nothing to delete is no failure either.
    EXPECT_FALSE(platform::ini::WriteProfileString("s", "a=b", "v"));
    // A null value deletes the key, and "gone" was never written. The refused write just before
    // makes sure that there is a failure to forget.
    EXPECT_TRUE(
        platform::ini::WritePrivateProfileString("s", "gone", nullptr, Dos("X.INI").c_str()));
    EXPECT_EQ(platform::ini::LastWriteFailure().step, WriteStep::kNone);
}

TEST_F(WriteFailureTest, AnotherThreadsFailureIsItsOwn) {
    EXPECT_FALSE(platform::ini::WritePrivateProfileString("s", "k", "v", "C:\\WINDOWS\\NO\\X.INI"));
    std::thread other([] {
        // A new thread starts with no failure, although the starting thread holds kPath at this
        // moment.
        EXPECT_EQ(platform::ini::LastWriteFailure().step, WriteStep::kNone);
        EXPECT_FALSE(platform::ini::WriteProfileString("s", "a=b", "v"));
        EXPECT_EQ(platform::ini::LastWriteFailure().step, WriteStep::kRefused);
    });
    other.join();
    // Still kPath and not the kRefused that the other thread got later.
    EXPECT_EQ(platform::ini::LastWriteFailure().step, WriteStep::kPath);
}

}  // namespace
