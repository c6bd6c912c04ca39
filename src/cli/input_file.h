#pragma once

#include <istream>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "cli/exit_codes.h"
#include "cli/target_file.h"
#include "platform/ini/ini_document.h"

// The documents the reading commands work on: a file as it stands on disk, or the bytes of
// standard input ("-", "/dev/stdin") read with the same rules.
namespace cli {

struct Input {
    std::shared_ptr<const platform::ini::IniDocument> doc;  // set when code is kOk
    ExitCode code = ExitCode::kOk;
};

// The document of `file` (`name` is the operand as given, for the messages). On failure the
// reason goes to `err` (a missing file named without a directory says where it was looked for)
// and the code tells it; nothing on disk changes either way. Standard input larger than the
// engine reads is refused as a file would be.
Input LoadInput(const std::string& name, const TargetFile& file, std::istream& in,
                std::ostream& err);

// The FILE operand of a reading command resolved, standard input included; nullopt (with the
// reason reported and `code` set) when it leads nowhere.
std::optional<TargetFile> ResolveForReading(const std::string& name, std::ostream& err,
                                            ExitCode& code);

}  // namespace cli
