#pragma once

#include <span>
#include <string_view>

// The tool's exit codes: one for each kind of answer or refusal, so that a script can tell them
// apart. The numbers are part of the interface (the help text and the man page list them) and
// never change meaning.
namespace cli {

enum class ExitCode : int {
    kOk = 0,
    kNotFound = 1,      // get, keys: the section or key is missing; find: no hit; diff: differ
    kUsage = 2,         // the command line is wrong
    kNoFile = 3,        // the file does not exist
    kRefused = 4,       // a name or value would not read back as written
    kNoDirectory = 5,   // the directory or drive of the path does not exist
    kReadOnly = 6,      // the file may not be written
    kTooLarge = 7,      // the file is larger than the engine reads
    kUnreadable = 8,    // the file cannot be read, or is not a regular file
    kWriteFailed = 9,   // the file or standard output could not be written
    kLockTimeout = 10,  // another writer held the file too long
    kBadInput = 11,     // a line on standard input could not be taken
    kUnchanged = 12,    // with --changed-exit: the file was already as asked
};

struct ExitCodeInfo {
    ExitCode code;
    std::string_view meaning;
};

// Every code with a line saying when it is given, in numeric order.
std::span<const ExitCodeInfo> ExitCodeTable();

inline int ToInt(ExitCode code) {
    return static_cast<int>(code);
}

}  // namespace cli
