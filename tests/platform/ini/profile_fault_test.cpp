/*
 * Checks what the profile functions do to a file when a write is refused, fails partway or is cut
 * short by a kill, when the file changes behind the caller's back, and when its bytes are
 * malformed. A test puts a file into the prefix's Windows directory, reaches it through its DOS
 * path, and compares the answers or the bytes on disk with what must be there. File-size limits
 * and kills are applied to a forked child, so the test process keeps its own limits and signal
 * handling. The kill test first traces one whole write to learn its system calls, then repeats the
 * write with the kill one call later each time. The malformed files run as a parameterized suite,
 * one test for each file.
 */
#include <signal.h>
#include <sys/ptrace.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "profile/key_list.h"
#include "profile/section_scanner.h"
#include "support/profile_fixture.h"
#include "support/unprivileged.h"

namespace {

using namespace std::string_literals;

// A file of `sections` sections of ten keys each.
std::string Generated(int sections, std::string_view value) {
    // The size follows from the arguments: with 20 sections and the value "x", a key line is 8
    // bytes and a header 13 or 14, which makes 1870 bytes in all.
    std::string text;
    for (int s = 0; s < sections; ++s) {
        text += "[Section " + std::to_string(s) + "]\r\n";
        for (int k = 0; k < 10; ++k) {
            text += "Key" + std::to_string(k) + "=" + std::string(value) + "\r\n";
        }
    }
    return text;
}

TEST_F(ProfileFileTest, AReadOnlyFileIsNotWritten) {
    const std::string before = "[s]\r\nk=1\r\n";
    Put("RO.INI", before);
    ::chmod(Host("RO.INI").c_str(), 0444);
    // The three calls are the three kinds of write: setting a key, deleting a key (null value) and
    // deleting a section (null key). Each has to report failure.
    EXPECT_FALSE(platform::ini::WritePrivateProfileString("s", "k", "2", Dos("RO.INI").c_str()));
    EXPECT_FALSE(
        platform::ini::WritePrivateProfileString("s", "k", nullptr, Dos("RO.INI").c_str()));
    EXPECT_FALSE(
        platform::ini::WritePrivateProfileString("s", nullptr, nullptr, Dos("RO.INI").c_str()));
    EXPECT_EQ(Disk("RO.INI"), before);
    // A write that prepares its new contents in a temporary file must also clean up when it fails;
    // a leftover would show up here as a second entry.
    EXPECT_EQ(WindowsDirEntries(), std::vector<std::string>{"RO.INI"});
}

TEST_F(ProfileFileTest, AMissingDirectoryIsNotCreated) {
    // The path's parent is absent, so the write has to fail instead of creating NODIR on the way,
    // and it may not drop the file into the Windows directory either.
    EXPECT_FALSE(
        platform::ini::WritePrivateProfileString("s", "k", "v", "C:\\WINDOWS\\NODIR\\X.INI"));
    EXPECT_FALSE(std::filesystem::exists(prefix_.WindowsDir() / "NODIR"));
    EXPECT_TRUE(WindowsDirEntries().empty());
}

TEST_F(ProfileFileTest, ADirectoryThatMayNotBeWrittenKeepsItsFile) {
    const std::string before = "[s]\r\nk=1\r\n";
    Put("OPEN.INI", before);
    // The file may be written, its directory not.
    ASSERT_TRUE(ChmodForAnotherUser(Host("OPEN.INI"), 0666));
    ASSERT_TRUE(ChmodForAnotherUser(prefix_.WindowsDir(), 0755));
    const std::string file = Dos("OPEN.INI");
    // The exit code separates three outcomes: 3 means the setup is wrong because this user cannot
    // write the file at all, 1 means the write claimed success, and 0 is the expected refusal.
    // Without the access check, a file with the wrong mode would give the same 0 and the test
    // would prove nothing about the directory.
    const int code = RunUnprivileged([&] {
        if (::access(Host("OPEN.INI").c_str(), W_OK) != 0) {
            return 3;
        }
        return platform::ini::WritePrivateProfileString("s", "k", "2", file.c_str()) ? 1 : 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Disk("OPEN.INI"), before);
    EXPECT_EQ(WindowsDirEntries(), std::vector<std::string>{"OPEN.INI"});
}

TEST_F(ProfileFileTest, AFileTheUserMayNotWriteIsNotReplaced) {
    const std::string before = "[s]\r\nk=1\r\n";
    Put("ROOT.INI", before);
    // The reverse of the case above: the directory is open and the file is not. A rename over a
    // file needs permission on the directory, not on the file, so a writer that relies on the
    // rename to fail would replace a file this user may not write.
    ASSERT_TRUE(ChmodForAnotherUser(Host("ROOT.INI"), 0644));
    ASSERT_TRUE(ChmodForAnotherUser(prefix_.WindowsDir(), 0777));  // it would allow the rename
    const std::string file = Dos("ROOT.INI");
    const int code = RunUnprivileged([&] {
        return platform::ini::WritePrivateProfileString("s", "k", "2", file.c_str()) ? 1 : 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(Disk("ROOT.INI"), before);
    EXPECT_EQ(WindowsDirEntries(), std::vector<std::string>{"ROOT.INI"});
}

TEST_F(ProfileFileTest, AFailedWriteChangesNothingAtAll) {
    // The old text is 1870 bytes, well under the child's limit of 8192, while the 9000-byte value
    // alone is over it. The failure therefore comes from writing the new contents.
    const std::string before = Generated(20, "x");
    Put("FULL.INI", before);
    const std::string file = Dos("FULL.INI");
    const std::string big(9000, 'y');
    // The limit and the ignored signal must not reach the other tests, and an unprivileged process
    // cannot raise a lowered hard limit again, so both are set in a child.
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        // With SIGXFSZ ignored, a write past the limit returns an error (EFBIG) instead of ending
        // the process, which is how the writer gets to see a failure halfway through.
        const rlimit limit{8192, 8192};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(
            platform::ini::WritePrivateProfileString("Section 3", "Key1", big.c_str(), file.c_str())
                ? 1
                : 0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // A child ended by a signal has no exit code to judge, so this comes before the code is read.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Disk("FULL.INI"), before);
    EXPECT_EQ(WindowsDirEntries(), std::vector<std::string>{"FULL.INI"});
}

// A writer traced system call by system call, so that a kill lands at a known point of the
// write: on entering its `killAt`-th call (the call is not made). The calls it makes after the
// write (its exit) are not counted.
struct TracedWrite {
    bool started = false;     // the trace could be set up
    bool killed = false;      // the kill landed before the write returned
    // When `killed` is set, the last element was entered but not carried out, so it must be left
    // out when asking what the write had already done.
    std::vector<long> calls;  // the calls entered, the one killed at included
    // Each fsync or fdatasync entered: its place in `calls` and what its descriptor names.
    std::vector<std::pair<std::size_t, std::filesystem::path>> syncs;
};

// Forks a child that does one write and steps it from system call to system call. `killAt` counts
// from 1; SIZE_MAX is out of reach and lets the write run to its end. If the fork or the trace
// setup fails, `started` stays false and the caller must not read anything into the rest.
TracedWrite WriteTracedAndKilled(const std::string& file, std::size_t killAt) {
    TracedWrite run;
    const pid_t pid = ::fork();
    if (pid < 0) {
        return run;
    }
    if (pid == 0) {
        // The child asks to be traced and then stops itself, which gives the parent time to set
        // its options before the write begins. If tracing is refused it exits instead, the parent
        // finds no stopped child, and `started` stays false.
        if (::ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) {
            ::_exit(125);
        }
        ::raise(SIGSTOP);
        platform::ini::WritePrivateProfileString("Section 0", "Key0", "new", file.c_str());
        ::_exit(0);
    }
    int status = 0;
    // TRACESYSGOOD marks system call stops with an extra bit, so the loop can tell them from a
    // real SIGTRAP. EXITKILL takes the child down if the test process dies first, so no stopped
    // writer is left behind.
    if (::waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status) ||
        ::ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_TRACESYSGOOD | PTRACE_O_EXITKILL) != 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        return run;
    }
    run.started = true;
    // The signal to hand over at the next resume. Zero on the first round swallows the SIGSTOP the
    // child raised; passing it on would stop the child again.
    int deliver = 0;
    for (;;) {
        if (::ptrace(PTRACE_SYSCALL, pid, nullptr, deliver) != 0 ||
            ::waitpid(pid, &status, 0) != pid || !WIFSTOPPED(status)) {
            break;  // it has ended
        }
        // Cleared on each stop, or a signal passed on once would be delivered again at every later
        // resume.
        deliver = 0;
        if (WSTOPSIG(status) != (SIGTRAP | 0x80)) {
            deliver = WSTOPSIG(status);  // a signal of its own, passed on
            continue;
        }
        __ptrace_syscall_info info{};
        // A system call stops the child twice, on entry and on return, and counting both would
        // double the numbers. The exit is skipped too, so a `killAt` beyond the last call of the
        // write ends with `killed` false.
        if (::ptrace(PTRACE_GET_SYSCALL_INFO, pid, sizeof info, &info) <= 0 ||
            info.op != PTRACE_SYSCALL_INFO_ENTRY || info.entry.nr == SYS_exit_group) {
            continue;
        }
        run.calls.push_back(static_cast<long>(info.entry.nr));
        // The descriptor is looked up while the child is held at the entry, when it is still open
        // and the file still has its name of that moment. If the link cannot be read the path is
        // empty and matches neither of the sync checks in the kill test.
        if (info.entry.nr == SYS_fsync || info.entry.nr == SYS_fdatasync) {
            std::error_code ec;
            run.syncs.emplace_back(
                run.calls.size() - 1,
                std::filesystem::read_symlink(
                    "/proc/" + std::to_string(pid) + "/fd/" + std::to_string(info.entry.args[0]),
                    ec));
        }
        if (run.calls.size() == killAt) {
            ::kill(pid, SIGKILL);
            run.killed = true;
            break;
        }
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return run;
}

// A rename may reach the kernel through any of these three calls, depending on the C library, so
// the trace has to accept them all.
bool IsRename(long call) {
    return call == SYS_rename || call == SYS_renameat || call == SYS_renameat2;
}

TEST_F(ProfileFileTest, AKilledWriterLeavesTheOldOrTheNewContents) {
    const std::string oldText = Generated(200, "old value");
    const std::string file = Dos("KILL.INI");
    Put("KILL.INI", oldText);
    // The new contents as a writer that is not interrupted leaves them.
    ASSERT_TRUE(platform::ini::WritePrivateProfileString("Section 0", "Key0", "new", file.c_str()));
    const std::string newText = Disk("KILL.INI");
    ASSERT_NE(newText, oldText);

    // The calls of a whole write, traced but not killed.
    Put("KILL.INI", oldText);
    // A fork copies the parent's memory, including anything held from earlier reads or writes.
    // Flushing first makes each traced child start from the same state.
    platform::ini::FlushProfileCache();
    const TracedWrite whole = WriteTracedAndKilled(file, SIZE_MAX);
    if (!whole.started) {
        GTEST_SKIP() << "this system does not let a test trace its child (ptrace), so a kill "
                        "cannot be placed within a write";
    }
    ASSERT_EQ(Disk("KILL.INI"), newText);
    ASSERT_TRUE(std::any_of(whole.calls.begin(), whole.calls.end(), IsRename))
        << "the write replaces the file by a rename";
    RecordProperty("calls", static_cast<int>(whole.calls.size()));
    // Before the rename the new file's contents reach the disk, after it the directory's entry.
    const auto rename = static_cast<std::size_t>(
        std::find_if(whole.calls.begin(), whole.calls.end(), IsRename) - whole.calls.begin());
    // The links under /proc name resolved paths, so the directory is resolved as well; a symbolic
    // link on the way to the temporary directory would otherwise make both comparisons below fail.
    const std::filesystem::path dir = std::filesystem::canonical(prefix_.WindowsDir());
    // A synced path directly inside the directory stands for the new file, while the check after
    // the rename wants the directory itself. The index comparison gives the order, since `first`
    // is a position in `calls`.
    EXPECT_TRUE(std::any_of(whole.syncs.begin(), whole.syncs.end(), [&](const auto& sync) {
        return sync.first < rename && sync.second.parent_path() == dir;
    })) << "no sync of the new file before the rename";
    EXPECT_TRUE(std::any_of(whole.syncs.begin(), whole.syncs.end(), [&](const auto& sync) {
        return sync.first > rename && sync.second == dir;
    })) << "no sync of the directory after the rename";

    // A kill before each call in turn, until a write ends before the kill (how many calls a
    // write makes may vary by one or two from run to run): before the rename the old contents
    // stay, from the rename on the new ones are there, and nothing in between.
    std::size_t leftOld = 0;
    std::size_t leftNew = 0;
    for (std::size_t at = 1;; ++at) {
        SCOPED_TRACE(::testing::Message()
                     << "killed on entering call " << at << " of about " << whole.calls.size());
        // The loop has no other upper bound. A little slack over the traced count allows for runs
        // that make a few more calls, and a writer that keeps making calls fails here instead of
        // hanging the test.
        ASSERT_LE(at, whole.calls.size() + 64) << "the write does not end";
        // The round before may have got past its rename and left the new contents, so the old ones
        // are put back before every kill.
        Put("KILL.INI", oldText);
        platform::ini::FlushProfileCache();
        const TracedWrite run = WriteTracedAndKilled(file, at);
        ASSERT_TRUE(run.started);
        const std::string now = Disk("KILL.INI");
        if (!run.killed) {
            EXPECT_EQ(now, newText) << "a write that ran to its end";
            break;
        }
        ASSERT_TRUE(now == oldText || now == newText) << "torn";
        // The last call is left out because the kill came before it was made. If the rename is
        // call 12, a kill at 12 must leave the old contents; a kill at 13 has the rename among its
        // first 12 calls and must leave the new ones.
        const bool renamed = std::any_of(run.calls.begin(), run.calls.end() - 1, IsRename);
        EXPECT_EQ(now == newText, renamed);
        (now == oldText ? leftOld : leftNew) += 1;
    }
    // Without these two counts the loop would also pass if every kill had landed on the same side
    // of the rename, and the other side would go untested.
    EXPECT_GT(leftOld, 0u) << "no kill landed before the rename";
    EXPECT_GT(leftNew, 0u) << "no kill landed after the rename";
}

TEST_F(ProfileFileTest, AChangeByAnotherProgramIsSeenAtOnce) {
    const std::string file = Dos("EXT.INI");
    Put("EXT.INI", "[s]\r\nk=1\r\nj=1\r\n");
    EXPECT_EQ(Get("s", "k", "", 256, file).text, "1");
    // Neither the size nor a coarse time stamp need differ from the version just read, so a check
    // that rests on those two alone could give the old value.
    Put("EXT.INI", "[s]\r\nk=2\r\nj=1\r\n");  // same size, same moment
    EXPECT_EQ(Get("s", "k", "", 256, file).text, "2");
    Put("EXT.INI", "[s]\r\nk=3\r\nj=2\r\n");
    // No read comes between the outside change and this write. The j=2 in the result shows that
    // the write started from the file as it is now, not from the copy read earlier, which had j=1.
    ASSERT_TRUE(platform::ini::WritePrivateProfileString("s", "k", "4", file.c_str()));
    EXPECT_EQ(Disk("EXT.INI"), "[s]\r\nk=4\r\nj=2\r\n");
    // Replaced by a rename, as an editor saves.
    prefix_.WriteFile(Host("EXT.NEW"), "[s]\r\nk=5\r\n");
    std::filesystem::rename(Host("EXT.NEW"), Host("EXT.INI"));
    EXPECT_EQ(Get("s", "k", "", 256, file).text, "5");
    std::filesystem::remove(Host("EXT.INI"));
    EXPECT_EQ(Get("s", "k", "gone", 256, file).text, "gone");
}

TEST_F(ProfileFileTest, AChangeByAnotherProcessIsSeen) {
    const std::string file = Dos("CHILD.INI");
    Put("CHILD.INI", "[s]\r\nk=1\r\n");
    // Lets the file's time stamp grow old enough to be relied on, so that the second of the two
    // reads may be answered from memory. That is the state in which a missed change would show.
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    EXPECT_EQ(Get("s", "k", "", 256, file).text, "1");
    EXPECT_EQ(Get("s", "k", "", 256, file).text, "1");
    // Two rounds, because noticing the first change must not stop the next one from being noticed.
    // Both values have the length of the old one, so the size gives nothing away.
    for (const char* value : {"2", "3"}) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // The stream is a temporary, flushed and closed at the end of this statement. A named
            // stream would lose its buffered text, as _exit runs no destructors.
            std::ofstream(Host("CHILD.INI"), std::ios::binary | std::ios::trunc)
                << "[s]\r\nk=" << value << "\r\n";
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_EQ(Get("s", "k", "", 256, file).text, value);
    }
}

TEST_F(ProfileFileTest, ReadsOnAnotherThreadCheckTheFileToo) {
    const std::string file = Dos("THREAD.INI");
    Put("THREAD.INI", "[s]\r\nk=1\r\n");
    EXPECT_EQ(Get("s", "k", "", 256, file).text, "1");
    std::string seen;
    // The thread changes the file and reads it back itself, so what the main thread has already
    // read must not be taken as current here. The join makes `seen` ready to read and keeps the
    // captured locals alive for long enough.
    std::thread([&] {
        Put("THREAD.INI", "[s]\r\nk=2\r\n");
        char buffer[8];
        platform::ini::GetPrivateProfileString("s", "k", "", buffer, sizeof buffer, file.c_str());
        seen = buffer;
    }).join();
    EXPECT_EQ(seen, "2");
    EXPECT_EQ(Get("s", "k", "", 256, file).text, "2");
}

TEST_F(ProfileFileTest, AChangeLongAfterTheReadIsSeenToo) {
    const std::string file = Dos("LATE.INI");
    Put("LATE.INI", "[s]\r\nk=1\r\n");
    // Unlike the changes made in quick succession above, this one comes when the stamp has aged
    // and the value may already be served from memory.
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    EXPECT_EQ(Get("s", "k", "", 256, file).text, "1");
    EXPECT_EQ(Get("s", "k", "", 256, file).text, "1");
    Put("LATE.INI", "[s]\r\nk=2\r\n");
    EXPECT_EQ(Get("s", "k", "", 256, file).text, "2");
}

// A file with a second name in another directory can be changed through that name, which tells
// nothing to a watch on the first name's directory.
TEST_F(ProfileFileTest, AChangeThroughAnotherLinkToTheFileIsSeen) {
    const std::string file = Dos("LINKED.INI");
    Put("LINKED.INI", "[s]\r\nk=1\r\n");
    const std::filesystem::path other = prefix_.Root() / "elsewhere" / "LINKED.INI";
    std::filesystem::create_directories(other.parent_path());
    // Both names lead to one inode, so truncating and writing through the other name changes these
    // contents in place, with no rename or new entry in the first directory.
    std::filesystem::create_hard_link(Host("LINKED.INI"), other);
    EXPECT_EQ(Get("s", "k", "", 256, file).text, "1");
    EXPECT_EQ(Get("s", "k", "", 256, file).text, "1");
    std::ofstream(other, std::ios::binary | std::ios::trunc) << "[s]\r\nk=2\r\n";
    EXPECT_EQ(Get("s", "k", "", 256, file).text, "2");

    // The second name made after the file was read.
    Put("LATER.INI", "[s]\r\nk=1\r\n");
    // At these reads the file still has a single name. A decision taken now, on the grounds that
    // no other link exists, has to be looked at again once one is made.
    EXPECT_EQ(Get("s", "k", "", 256, Dos("LATER.INI")).text, "1");
    EXPECT_EQ(Get("s", "k", "", 256, Dos("LATER.INI")).text, "1");
    const std::filesystem::path later = prefix_.Root() / "elsewhere" / "LATER.INI";
    std::filesystem::create_hard_link(Host("LATER.INI"), later);
    std::ofstream(later, std::ios::binary | std::ios::trunc) << "[s]\r\nk=2\r\n";
    EXPECT_EQ(Get("s", "k", "", 256, Dos("LATER.INI")).text, "2");
}

// A drive re-pointed to another directory changes no file the directory watch could see; a
// write must still change the file that stands there now, not the one read before.
TEST_F(ProfileFileTest, AWriteToARepointedDriveChangesTheFileThatStandsThereNow) {
    const std::filesystem::path first = prefix_.Root() / "first";
    const std::filesystem::path second = prefix_.Root() / "second";
    std::filesystem::create_directories(first);
    std::filesystem::create_directories(second);
    prefix_.WriteFile(first / "F.INI", "[s]\r\nk=1\r\nold=1\r\n");
    prefix_.WriteFile(second / "F.INI", "[s]\r\nk=2\r\nnew=2\r\n");
    // The drive letter is a symbolic link under dosdevices, so re-pointing it means replacing that
    // link. Both F.INI files stay untouched by the switch.
    const std::filesystem::path drive = prefix_.Prefix() / "dosdevices" / "p:";
    std::filesystem::create_directory_symlink(first, drive);
    std::this_thread::sleep_for(std::chrono::milliseconds(120));  // past the racy window
    EXPECT_EQ(Get("s", "k", "", 256, "P:\\F.INI").text, "1");
    EXPECT_EQ(Get("s", "k", "", 256, "P:\\F.INI").text, "1");

    std::filesystem::remove(drive);
    std::filesystem::create_directory_symlink(second, drive);
    // The write comes straight after the switch, with no read in between that could have noticed
    // it. Keeping new=2 shows that the second file's own text was edited; the first file's text
    // written over it would have brought old=1 along.
    ASSERT_TRUE(platform::ini::WritePrivateProfileString("s", "k", "3", "P:\\F.INI"));
    EXPECT_EQ(prefix_.ReadFile(second / "F.INI"), "[s]\r\nk=3\r\nnew=2\r\n");
    EXPECT_EQ(prefix_.ReadFile(first / "F.INI"), "[s]\r\nk=1\r\nold=1\r\n");
}

// Files a careless or hostile program may leave.
struct HostileCase {
    // HostileName builds the test name from this, and GoogleTest wants names unique within a
    // suite, so two labels may not differ in punctuation alone.
    const char* what;
    std::string bytes;
};

std::vector<HostileCase> HostileFiles() {
    std::vector<HostileCase> files;
    // The s suffix makes a std::string that keeps its embedded zero bytes; a plain literal would
    // be cut at the first one and leave just "[s]".
    files.push_back({"zero bytes", "[s]\0\r\nk\0=1\r\n[t]\r\n\0\0\0=\0\r\nk=v\0w\r\n"s});
    files.push_back({"0x1A in the middle", "[s]\r\nk=1\x1A\r\n[t]\r\nk=2\r\n\x1A\x1A"s});
    files.push_back({"CR only", "[s]\rk=1\r\r[t]\rk=2\r"s});
    files.push_back({"LF only", "[s]\nk=1\n\n[t]\nk=2\n"s});
    files.push_back({"lines of 100000 characters", "[s]\r\n" + std::string(100000, 'k') + "=" +
                                                       std::string(100000, 'v') + "\r\n[" +
                                                       std::string(100000, 't') + "]\r\nk=1\r\n"});
    // Three million opening brackets with neither a closing one nor a line end: a header that
    // starts and does not finish before the file does.
    files.push_back({"one huge line", std::string(3'000'000, '[')});
    files.push_back(
        {"invalid UTF-8", "[s\xff\xfe]\r\n\xc3\x28=\xa0\xa1\r\n[t]\r\nk=\xf0\x28\x8c\r\n"s});
    std::string sections;
    for (int i = 0; i < 5000; ++i) {
        sections += "[s]\r\nk=" + std::to_string(i) + "\r\n";
    }
    files.push_back({"a section repeated 5000 times", sections});
    std::string keys = "[s]\r\n";
    for (int i = 0; i < 5000; ++i) {
        keys += "k=" + std::to_string(i) + "\r\n";
    }
    files.push_back({"a key repeated 5000 times", keys});
    return files;
}

// GoogleTest finds this by argument-dependent lookup when it describes a parameter. Printing the
// label keeps the raw bytes out of the test output.
void PrintTo(const HostileCase& c, std::ostream* os) {
    *os << c.what;
}

// "0x1A in the middle" is case "0x1A_in_the_middle".
std::string HostileName(const ::testing::TestParamInfo<HostileCase>& info) {
    // Test names may hold letters, digits and underscores, hence the replacement. The cast matters
    // because isalnum is undefined for a negative char.
    std::string name = info.param.what;
    std::replace_if(
        name.begin(), name.end(),
        [](char c) { return std::isalnum(static_cast<unsigned char>(c)) == 0; }, '_');
    return name;
}

// One file a test, so that the slow ones run side by side.
class HostileFileTest : public ProfileFileTest,
                        public ::testing::WithParamInterface<HostileCase> {};

TEST_P(HostileFileTest, IsReadSafelyAndKeptByWrites) {
    const HostileCase& c = GetParam();
    const std::string file = Dos("HOSTILE.INI");
    Put("HOSTILE.INI", c.bytes);
    for (const char* section : {"s", "t", "k"}) {
        // The sizes start at 1, which has room for the terminator and nothing else, so cutting off
        // is tried for single values and, with the null key, for the list of key names.
        for (int size : {1, 2, 3, 16, 256}) {
            Get(section, "k", "def", size, file);  // checks the buffer's bounds
            Get(section, nullptr, "def", size, file);
        }
    }
    platform::ini::GetPrivateProfileInt("s", "k", 0, file.c_str());
    const std::vector<std::string> headers = profile::AllSectionHeaders(file);
    // The same facts are asked for in two ways, here and for the key names below. Malformed input
    // may be read one way or another, but both ways have to agree.
    EXPECT_EQ(static_cast<int>(headers.size()), profile::CountSections(file));
    for (const char* section : {"s", "t"}) {
        EXPECT_EQ(profile::AllKeyNames(file, section), KeyListNames(file, section));
    }

    ASSERT_TRUE(platform::ini::WritePrivateProfileString("s", "added", "1", file.c_str()));
    const std::string after = Disk("HOSTILE.INI");
    // Exactly one run of bytes was inserted; everything else is as it was.
    std::size_t head = 0;
    // Finds where the two texts part. If "added=1\r\n" went in after "[s]\r\nk=1\r\n", `head`
    // stops at 10, `added` is 9, and the new text from 19 on must equal the old text from 10 on.
    while (head < c.bytes.size() && after[head] == c.bytes[head]) {
        ++head;
    }
    // Guards the unsigned subtraction below, which would wrap to a huge number if the file had
    // shrunk.
    ASSERT_GT(after.size(), c.bytes.size());
    const std::size_t added = after.size() - c.bytes.size();
    EXPECT_EQ(after.substr(head + added), c.bytes.substr(head));
    // The inserted run may also carry a line end or a section header, so the key is searched for
    // in it instead of being compared with the whole run.
    EXPECT_NE(after.substr(head, added).find("added=1"), std::string::npos);
    EXPECT_EQ(Get("s", "added", "", 256, file).text, "1");
}

// A new case needs no more than an entry in HostileFiles; it becomes a test of its own, named by
// HostileName.
INSTANTIATE_TEST_SUITE_P(Files, HostileFileTest, ::testing::ValuesIn(HostileFiles()), HostileName);

}  // namespace
