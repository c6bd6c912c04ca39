#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// The FILE operand: a host path (it holds a "/"), a DOS path (a drive or a "\"), or a bare name,
// which means the Windows directory, as for the profile functions.
namespace cli {

struct TargetFile {
    std::string dos;             // as the profile functions take it
    std::filesystem::path host;  // the file on the host
    bool bareName = false;       // named without a directory: the Windows directory's
    bool standardInput = false;  // "-" or "/dev/stdin": dos and host are empty
};

struct ResolvedTarget {
    std::optional<TargetFile> file;
    std::string why;  // without a file: why the path leads nowhere
};

// Whether a FILE operand means standard input.
bool IsStandardInput(std::string_view file);

// Makes `prefix` (when given) the prefix of the DOS layer for the rest of the process.
void UsePrefix(const std::optional<std::string>& prefix);

// No file when a directory or the drive on the way does not exist, or a host path lies on no
// drive of the prefix.
ResolvedTarget ResolveTarget(std::string_view file);

}  // namespace cli
