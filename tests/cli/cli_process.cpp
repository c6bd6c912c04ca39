/*
 * Runs the command-line tool in a forked child and gathers its output, exit code or signal. RunCli
 * prepares the files and the argument array, and the child then sets up streams, environment,
 * limits, user and filter, in that order, before exec. A pipe that closes on exec carries word of
 * a failed step back to the parent, which reads it before it waits for the child. Runs as another
 * user take their executable from a copy that is made and tried once per test process.
 */
#include "cli_process.h"

#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <stdlib.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

#include <gtest/gtest.h>

#include "support/private_temp_dirs.h"

namespace fs = std::filesystem;

namespace {

constexpr uid_t kNobody = 65534;

// A file that cannot be opened gives an empty string, not an error.
std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// In the child: tells the parent through `report` which step of the start failed, and ends.
[[noreturn]] void StartFailed(int report, const char* step) {
    const std::string text = std::string(step) + ": " + std::strerror(errno);
    // The parent reads this text from the pipe. _exit rather than exit keeps the child from
    // running the exit handlers and flushing the buffers it inherited from the test process.
    [[maybe_unused]] const ssize_t n = ::write(report, text.data(), text.size());
    ::_exit(127);
}

// A copy of the tool that user nobody can run, or why there is none. The build tree may lie in
// a directory only its owner can enter (root's home is one).
struct NobodyCopy {
    fs::path exe;
    std::string whyNot;
};

// The static makes the copy and its trial run once, and later calls get the same answer, a failure
// included. An empty whyNot means that exe can be used.
const NobodyCopy& CopyForNobody() {
    static const NobodyCopy copy = [] {
        NobodyCopy c;
        if (::geteuid() != 0) {
            c.whyNot = "needs root to run the child as another user";
            return c;
        }
        const fs::path dir = MakeTestTempDir("exe");
        std::error_code ec;
        if (dir.empty() || !fs::copy_file(CliExecutable(), dir / "quintl-ini",
                                          fs::copy_options::overwrite_existing, ec)) {
            c.whyNot = "cannot copy the tool where user nobody reaches it: " + ec.message();
            return c;
        }
        c.exe = dir / "quintl-ini";
        ::chmod(c.exe.c_str(), 0755);
        // The trial needs a child of its own, because a process that has given up root with setuid
        // cannot take it back. The group goes first, since setgid would be refused afterwards.
        // access then checks the directories on the way as well as the file.
        const pid_t pid = ::fork();
        if (pid == 0) {
            const bool runs = ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0 &&
                              ::access(c.exe.c_str(), X_OK) == 0;
            ::_exit(runs ? 0 : 1);
        }
        int status = 0;
        if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0) {
            c.whyNot = "user nobody cannot reach " + c.exe.string() + " (TMPDIR is closed to it)";
        }
        return c;
    }();
    return copy;
}

// From here on, a watch added to an inotify queue kills the process.
bool ForbidWatches() {
    // Loads the system call number and compares it: a match jumps over one instruction to the
    // kill, anything else falls through to the allow.
    sock_filter filter[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, SYS_inotify_add_watch, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_KILL_PROCESS),
    };
    const sock_fprog program{static_cast<unsigned short>(std::size(filter)), filter};
    // Without root, the kernel accepts a filter only after PR_SET_NO_NEW_PRIVS. Both settings
    // outlast exec, so they bind the tool.
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &program) == 0;
}

}  // namespace

fs::path CliExecutable() {
    return fs::path(QUINTL_INI_EXE);
}

std::optional<std::string> WhyNobodyCannotRunCli() {
    const NobodyCopy& copy = CopyForNobody();
    return copy.whyNot.empty() ? std::nullopt : std::optional(copy.whyNot);
}

CliRun RunCli(const std::vector<std::string>& args, const CliOptions& options) {
    // Without root the request is dropped and the tool runs as the current user, so a test that
    // depends on the switch has to ask WhyNobodyCannotRunCli first.
    const bool asNobody = options.asNobody && ::geteuid() == 0;
    CliRun r;
    if (asNobody && WhyNobodyCannotRunCli()) {
        r.startFailure = *WhyNobodyCannotRunCli();
        ADD_FAILURE() << "quintl-ini did not start: " << r.startFailure;
        return r;
    }
    const fs::path dir = MakeTestTempDir("cli-io");
    const fs::path inPath = dir / "in";
    const fs::path outPath = dir / "out";
    const fs::path errPath = dir / "err";
    // The temporary stream closes at the end of this statement, so the input is complete on disk
    // before the child opens it.
    std::ofstream(inPath, std::ios::binary) << options.input;
    const std::string exe = (asNobody ? CopyForNobody().exe : CliExecutable()).string();

    std::vector<std::string> argv{exe};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    cargv.reserve(argv.size() + 1);
    for (auto& a : argv) {
        // These pointers lead into the strings of argv, which must stay unchanged until the exec.
        // The array has to end with a null pointer.
        cargv.push_back(a.data());
    }
    cargv.push_back(nullptr);

    // Closed by a successful exec: whatever arrives through it is a start that failed, never
    // the tool's own exit code.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "no pipe: " << std::strerror(errno);
        return r;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(report[0]);
        const int in = ::open(inPath.c_str(), O_RDONLY);
        const fs::path& outTo = options.stdoutPath.empty() ? outPath : fs::path(options.stdoutPath);
        // Opened before the switch of user, so a run as nobody can still write to these files of
        // mode 0600.
        const int out = ::open(outTo.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 ||
            ::dup2(err, 2) < 0) {
            StartFailed(report[1], "standard streams");
        }
        for (const auto& name : options.unsetVariables) {
            ::unsetenv(name.c_str());
        }
        if (options.fileSizeLimit) {
            // The output files are already open; the limit binds the tool's writes.
            const rlimit limit{*options.fileSizeLimit, *options.fileSizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        if (asNobody && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
            StartFailed(report[1], "switching to user nobody");
        }
        if (options.forbidWatches && !ForbidWatches()) {
            StartFailed(report[1], "forbidding change watches");
        }
        ::execv(exe.c_str(), cargv.data());
        StartFailed(report[1], "exec");
    }
    ::close(report[1]);
    char failure[256];
    ssize_t got = 0;
    // Blocks until the child reports a failure or a successful exec closes the pipe, which reads
    // as 0 bytes. The parent must have closed its own writing end before, or that end would never
    // come.
    while (pid > 0 && (got = ::read(report[0], failure, sizeof failure)) < 0 && errno == EINTR) {
    }
    ::close(report[0]);
    int status = 0;
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid) {
        // Checked before the exit status, so the 127 of a failed start is not taken for the
        // tool's.
        if (got > 0) {
            r.startFailure.assign(failure, static_cast<std::size_t>(got));
            ADD_FAILURE() << "quintl-ini did not start: " << r.startFailure;
        } else if (WIFEXITED(status)) {
            r.exitCode = WEXITSTATUS(status);
        } else if (WIFSIGNALED(status)) {
            r.signal = WTERMSIG(status);
        }
    }
    // With stdoutPath set, the usual output file is never created, and out stays empty.
    r.out = Slurp(outPath);
    r.err = Slurp(errPath);
    std::error_code ec;
    fs::remove_all(dir, ec);
    return r;
}
