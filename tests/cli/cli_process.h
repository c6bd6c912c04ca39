#pragma once

#include <sys/resource.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Runs the real quintl-ini executable as a child process, with standard input from a string and
// standard output and error captured through files (so that no pipe can fill up and block).
// A start that fails (the user switch, the exec) is a test failure of its own, never an exit
// code of the tool.
struct CliRun {
    int exitCode = -1;         // -1 when the tool did not run or did not exit normally
    int signal = 0;            // the signal that ended it, if any
    std::string startFailure;  // the step of the start that failed, and why
    std::string out;
    std::string err;
};

struct CliOptions {
    std::string input;                        // standard input
    std::optional<rlim_t> fileSizeLimit;      // RLIMIT_FSIZE of the child
    std::vector<std::string> unsetVariables;  // removed from the child's environment
    bool asNobody = false;       // when root: a copy of the tool, run as user and group 65534
    std::string stdoutPath;      // standard output to this file instead
    bool forbidWatches = false;  // a watch the tool adds (inotify) kills it: SIGSYS
};

CliRun RunCli(const std::vector<std::string>& args, const CliOptions& options = {});

// The built executable.
std::filesystem::path CliExecutable();

// Why a run AsNobody cannot be what it says (not root, or no copy of the tool that user nobody
// can run), for the test to skip with; nullopt when it can.
std::optional<std::string> WhyNobodyCannotRunCli();

inline CliOptions WithInput(std::string input) {
    CliOptions o;
    o.input = std::move(input);
    return o;
}
inline CliOptions AsNobody() {
    CliOptions o;
    o.asNobody = true;
    return o;
}
