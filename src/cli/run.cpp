/*
 * Turns the command line into one call of a command function. Run parses the words, answers help
 * and version, finds the command in a table, and checks the operand count and the options against
 * its row. Only then does it set the prefix, on which finding a file depends, and pass on either
 * the operands as typed or the first one resolved to a file. Usage errors leave before the prefix
 * is touched.
 */
#include "cli/run.h"

#include <cstdint>
#include <string_view>

#include "cli/arguments.h"
#include "cli/commands.h"
#include "cli/status_report.h"
#include "cli/target_file.h"
#include "cli/usage.h"
#include "platform/dos/prefix.h"

namespace cli {
namespace {

// A row has exactly one of the two function pointers set: run for a command on one FILE, which
// receives it resolved, or runOnFiles for one that takes several and receives the operands as
// typed.
struct Command {
    std::string_view name;
    std::size_t minOperands;  // FILE included
    std::size_t maxOperands;
    ExitCode (*run)(const Arguments&, const TargetFile&, Streams);
    bool writes;                                                  // takes --changed-exit
    ExitCode (*runOnFiles)(const Arguments&, Streams) = nullptr;  // instead of run
};

// The fifth field does more than admit --changed-exit: it also decides whether the prefix may be
// created and whether standard input is turned away as FILE. Rows that leave out the sixth field
// get a null runOnFiles.
constexpr Command kCommands[] = {
    {"get", 3, 3, RunGet, false},
    {"set", 4, 4, RunSet, true},
    {"del", 2, 3, RunDel, true},
    {"sections", 1, 1, RunSections, false},
    {"keys", 2, 2, RunKeys, false},
    {"apply", 1, 1, RunApply, true},
    {"dump", 1, 1, RunDump, false},
    {"find", 2, SIZE_MAX, nullptr, false, RunFind},
    {"diff", 2, 2, nullptr, false, RunDiff},
};

int Usage(std::ostream& err, const std::string& message) {
    ReportError(err, message);
    err << "Try 'quintl-ini --help'.\n";
    return ToInt(ExitCode::kUsage);
}

}  // namespace

int Run(std::span<const std::string> words, std::istream& in, std::ostream& out,
        std::ostream& err) {
    const ParsedArguments parsed = ParseArguments(words);
    if (!parsed.error.empty()) {
        return Usage(err, parsed.error);
    }
    const Arguments& args = parsed.args;
    // Tested before the command, so that --help and --version work without one.
    if (args.help) {
        PrintHelp(out);
        return ToInt(ExitCode::kOk);
    }
    if (args.version) {
        PrintVersion(out);
        return ToInt(ExitCode::kOk);
    }
    if (args.command.empty()) {
        return Usage(err, "no command given");
    }
    const Command* command = nullptr;
    for (const Command& c : kCommands) {
        if (c.name == args.command) {
            // The loop needs no break, because the names in the table are distinct and at most one
            // row matches.
            command = &c;
        }
    }
    if (command == nullptr) {
        return Usage(err, "unknown command \"" + args.command + "\"");
    }
    const std::size_t n = args.operands.size();
    // The smallest minimum in the table is 1, so operands[0] exists from here on. For del the
    // range 2 to 3 means FILE and SECTION, with KEY optional.
    if (n < command->minOperands || n > command->maxOperands) {
        return Usage(err, args.command + ": wrong number of arguments");
    }
    if ((args.defaultText || args.asInt) && command->name != "get") {
        return Usage(err, args.command + ": --default and --int are for get");
    }
    if (args.changedExit && !command->writes) {
        return Usage(err, args.command + ": --changed-exit is for set, del and apply");
    }
    if (args.json && command->name != "dump" && command->name != "find" &&
        command->name != "diff") {
        return Usage(err, args.command + ": --json is for dump, find and diff");
    }
    if ((args.inSections || args.inKeys || args.inValues) && command->name != "find") {
        return Usage(err, args.command + ": --section, --key and --value are for find");
    }

    // Has to precede ResolveTarget and the commands, since DOS paths are looked up in the prefix
    // chosen here.
    UsePrefix(args.prefix);
    // A read changes nothing on disk, not even a first-run prefix.
    platform::dos::SetPrefixCreation(command->writes);
    if (command->runOnFiles != nullptr) {
        return ToInt(command->runOnFiles(args, Streams{in, out, err}));
    }
    if (IsStandardInput(args.operands[0])) {
        if (command->writes) {
            ReportError(err, args.operands[0] + ": not a regular file, nothing written");
            return ToInt(ExitCode::kUnreadable);
        }
        // dos and host stay empty, so a command has to look at standardInput before it uses
        // either.
        return ToInt(command->run(args, TargetFile{{}, {}, false, true}, Streams{in, out, err}));
    }
    const ResolvedTarget target = ResolveTarget(args.operands[0]);
    if (!target.file) {
        ReportError(err, args.operands[0] + ": " + target.why);
        return ToInt(ExitCode::kNoDirectory);
    }
    return ToInt(command->run(args, *target.file, Streams{in, out, err}));
}

}  // namespace cli
