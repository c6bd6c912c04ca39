#pragma once

#include <istream>
#include <ostream>

#include "cli/arguments.h"
#include "cli/exit_codes.h"
#include "cli/target_file.h"

// The commands, each on a resolved file with its operands checked by the caller (SECTION, KEY
// and VALUE as they stand in Arguments::operands after FILE).
namespace cli {

struct Streams {
    std::istream& in;
    std::ostream& out;
    std::ostream& err;
};

// Reads: they never change the file.
ExitCode RunGet(const Arguments& args, const TargetFile& file, Streams io);
ExitCode RunSections(const Arguments& args, const TargetFile& file, Streams io);
ExitCode RunKeys(const Arguments& args, const TargetFile& file, Streams io);
ExitCode RunDump(const Arguments& args, const TargetFile& file, Streams io);

// Reads of several files, each FILE operand resolved by the command itself.
// find PATTERN FILE...: one line per hit; kNotFound when no file has one.
ExitCode RunFind(const Arguments& args, Streams io);
// diff FILE OTHER: the differences in sections and keys; kNotFound when there are some.
ExitCode RunDiff(const Arguments& args, Streams io);

// Writes: one atomic write each, or none.
ExitCode RunSet(const Arguments& args, const TargetFile& file, Streams io);
ExitCode RunDel(const Arguments& args, const TargetFile& file, Streams io);
ExitCode RunApply(const Arguments& args, const TargetFile& file, Streams io);

}  // namespace cli
