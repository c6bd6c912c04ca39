/*
 * Turns a FILE operand into a document for the reading commands. ResolveForReading comes first and
 * tells standard input from a file; LoadInput takes its result and reads the stream or loads the
 * file. Each reports its own failure, so callers only pass the code on.
 */
#include "cli/input_file.h"

#include <iterator>

#include "cli/status_report.h"
#include "platform/ini/profile_batch.h"

namespace cli {

using platform::ini::IniDocument;
using platform::ini::ProfileStatus;

Input LoadInput(const std::string& name, const TargetFile& file, std::istream& in,
                std::ostream& err) {
    Input input;
    if (file.standardInput) {
        std::string bytes;
        char block[65536];
        // A short last block makes read fail but is still counted by gcount, so 70000 bytes arrive
        // as 65536 and then 4464.
        while (in.read(block, sizeof block) || in.gcount() > 0) {
            bytes.append(block, static_cast<std::size_t>(in.gcount()));
            // Tested after each block, so an endless input is given up soon after it passes the
            // limit.
            if (bytes.size() > IniDocument::kMaxSize) {
                input.code = ReportStatus(err, name, ProfileStatus::kTooLarge);
                return input;
            }
        }
        // The loop ends alike at the end of input and on an error; only bad() tells them apart.
        if (in.bad()) {
            input.code = ReportStatus(err, name, ProfileStatus::kUnreadable);
            return input;
        }
        input.doc = std::make_shared<const IniDocument>(std::move(bytes));
        return input;
    }
    platform::ini::LoadedProfile loaded = platform::ini::LoadProfileFile(file.host);
    if (loaded.status == ProfileStatus::kOk) {
        input.doc = std::move(loaded.doc);
        return input;
    }
    const bool where = file.bareName && (loaded.status == ProfileStatus::kMissingFile ||
                                         loaded.status == ProfileStatus::kMissingDirectory);
    input.code = ReportStatus(err, where ? name + " (looked for " + file.host.string() + ")" : name,
                              loaded.status, loaded.error);
    return input;
}

std::optional<TargetFile> ResolveForReading(const std::string& name, std::ostream& err,
                                            ExitCode& code) {
    if (IsStandardInput(name)) {
        return TargetFile{{}, {}, false, true};
    }
    ResolvedTarget target = ResolveTarget(name);
    if (!target.file) {
        ReportError(err, name + ": " + target.why);
        code = ExitCode::kNoDirectory;
    }
    return std::move(target.file);
}

}  // namespace cli
