/*
 * Pairs each exit code with a line of text on when it is given, in one constant table handed out
 * as a view.
 */
#include "cli/exit_codes.h"

namespace cli {

// The table is static, so the span stays valid after the call. Nothing ties its rows to the enum
// at compile time: a new code needs a row added by hand, at the place its number gives it.
std::span<const ExitCodeInfo> ExitCodeTable() {
    static constexpr ExitCodeInfo kTable[] = {
        {ExitCode::kOk, "success (for set, del and apply: whether or not the file changed)"},
        {ExitCode::kNotFound,
         "get, keys: the section or key is missing; find: nothing found; diff: the files differ"},
        {ExitCode::kUsage, "the command line is wrong"},
        {ExitCode::kNoFile, "the file does not exist"},
        {ExitCode::kRefused, "a name or value would not read back as written"},
        {ExitCode::kNoDirectory, "the directory or drive of the path does not exist"},
        {ExitCode::kReadOnly, "the file is read-only"},
        {ExitCode::kTooLarge, "the file is too large"},
        {ExitCode::kUnreadable, "the file cannot be read or is not a regular file"},
        {ExitCode::kWriteFailed, "the file, or standard output, could not be written"},
        {ExitCode::kLockTimeout, "another writer held the file too long"},
        {ExitCode::kBadInput, "a line on standard input could not be taken"},
        {ExitCode::kUnchanged, "with --changed-exit: the file was already as asked"},
    };
    return kTable;
}

}  // namespace cli
