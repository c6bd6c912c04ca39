#pragma once

#include <ostream>
#include <string_view>

#include "cli/exit_codes.h"
#include "platform/ini/profile_batch.h"

// What the tool says when the engine cannot read or write a file.
namespace cli {

ExitCode ExitCodeFor(platform::ini::ProfileStatus status);

// Writes "quintl-ini: FILE: what and why" and a newline to `err`; returns the exit code.
// `error` is the errno behind the failure where known (0 otherwise).
ExitCode ReportStatus(std::ostream& err, std::string_view file, platform::ini::ProfileStatus status,
                      int error = 0);

// "quintl-ini: " + message + newline.
void ReportError(std::ostream& err, std::string_view message);

}  // namespace cli
