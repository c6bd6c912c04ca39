#pragma once

#include <sys/resource.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// Runs the real quintl-ini executable as a child process, with standard input from a string and
// standard output and error captured through files (so that no pipe can fill up and block).
struct CliRun {
    int exitCode = -1;  // -1 when the child did not exit normally
    int signal = 0;     // the signal that ended it, if any
    std::string out;
    std::string err;
};

struct CliOptions {
    std::string input;                        // standard input
    std::optional<rlim_t> fileSizeLimit;      // RLIMIT_FSIZE of the child
    std::vector<std::string> unsetVariables;  // removed from the child's environment
    bool asNobody = false;                    // drop to user and group 65534 when root
    std::string stdoutPath;                   // standard output to this file instead
};

CliRun RunCli(const std::vector<std::string>& args, const CliOptions& options = {});

// The built executable.
std::filesystem::path CliExecutable();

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
