/*
 * Carries out set, del and apply. Each command only builds a list of edits, from its operands or
 * from a script on standard input, and Write passes the list to the engine in a single call, then
 * turns the result into a message and an exit code. Input that cannot be read ends a command
 * before Write, so the file is not touched. The operand counts were checked by Run, which is why
 * the operands are indexed directly.
 */
#include <string>
#include <vector>

#include "cli/commands.h"
#include "cli/edit_script.h"
#include "cli/refusal.h"
#include "cli/status_report.h"
#include "platform/ini/profile_batch.h"

namespace cli {
namespace {

using platform::ini::ProfileEdit;
using platform::ini::ProfileStatus;

// Makes the edits as one write and tells what came of it; `script` (when given) is where the
// edits were read, for naming the line of the one refused.
ExitCode Write(const Arguments& args, const TargetFile& file, const std::vector<ProfileEdit>& edits,
               const EditScript* script, Streams io) {
    const std::string& name = args.operands[0];
    const platform::ini::BatchResult r = platform::ini::ApplyProfileEdits(file.dos, edits);
    // refused is an index into edits and is checked before use; if it lies outside, the general
    // report below speaks for the refusal.
    if (r.status == ProfileStatus::kRefused && r.refused < edits.size()) {
        std::string why = WhyRefused(edits[r.refused]);
        if (why.empty()) {
            why = "name or value would not read back as written";
        }
        // The engine counts edits while the user counts lines, so LineOf translates the index. Set
        // and del have no script and name no line.
        const std::string where =
            script != nullptr ? ": line " + std::to_string(script->LineOf(r.refused)) : "";
        ReportError(io.err, name + where + ": " + why + ", nothing written");
        return ExitCode::kRefused;
    }
    if (r.status != ProfileStatus::kOk) {
        return ReportStatus(io.err, name, r.status, r.error);
    }
    // An unchanged file is still a success unless --changed-exit asked for a code of its own,
    // which the help gives as 12.
    return args.changedExit && !r.changed ? ExitCode::kUnchanged : ExitCode::kOk;
}

}  // namespace

ExitCode RunSet(const Arguments& args, const TargetFile& file, Streams io) {
    // A copy, because ReadOneLine replaces the "-" in it with the line read.
    std::string value = args.operands[3];
    if (value == "-") {
        std::string why;
        if (!ReadOneLine(io.in, value, why)) {
            ReportError(io.err, args.operands[0] + ": " + why + ", nothing written");
            return ExitCode::kBadInput;
        }
    }
    const std::vector<ProfileEdit> edits{
        ProfileEdit{ProfileEdit::Kind::kSet, args.operands[1], args.operands[2], value}};
    return Write(args, file, edits, nullptr, io);
}

ExitCode RunDel(const Arguments& args, const TargetFile& file, Streams io) {
    std::vector<ProfileEdit> edits;
    if (args.operands.size() == 3) {
        edits.push_back(
            ProfileEdit{ProfileEdit::Kind::kDeleteKey, args.operands[1], args.operands[2], {}});
    } else {
        // Without a KEY the whole section goes, with all its keys.
        edits.push_back(ProfileEdit{ProfileEdit::Kind::kDeleteSection, args.operands[1], {}, {}});
    }
    return Write(args, file, edits, nullptr, io);
}

ExitCode RunApply(const Arguments& args, const TargetFile& file, Streams io) {
    const EditScript script = ReadEditScript(io.in);
    // Zero means that the whole script could be read. Otherwise not even the edits before the bad
    // line are made, which keeps apply all or nothing.
    if (script.badLine != 0) {
        ReportError(io.err, args.operands[0] + ": line " + std::to_string(script.badLine) + ": " +
                                script.why + ", nothing written");
        return ExitCode::kBadInput;
    }
    return Write(args, file, script.edits, &script, io);
}

}  // namespace cli
