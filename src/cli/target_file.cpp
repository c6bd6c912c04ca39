#include "cli/target_file.h"

#include <stdlib.h>

#include <system_error>

#include "platform/dos/dos_path.h"
#include "platform/dos/prefix.h"
#include "platform/ini/ini_paths.h"

namespace cli {
namespace {

bool IsDosPath(std::string_view file) {
    return platform::dos::IsDriveQualified(file) || file.find('\\') != std::string_view::npos;
}

}  // namespace

bool IsStandardInput(std::string_view file) {
    return file == "-" || file == "/dev/stdin";
}

void UsePrefix(const std::optional<std::string>& prefix) {
    if (!prefix) {
        return;
    }
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(*prefix, ec);
    ::setenv("QUINTELL_PREFIX", ec ? prefix->c_str() : absolute.c_str(), 1);
    platform::dos::ResetDosState();
}

ResolvedTarget ResolveTarget(std::string_view file) {
    std::string fromHost;
    ResolvedTarget r;
    if (file.empty()) {
        r.why = "empty file name";
        return r;
    }
    if (!IsDosPath(file) && file.find('/') != std::string_view::npos) {
        std::error_code ec;
        std::filesystem::path host = std::filesystem::absolute(std::filesystem::path(file), ec);
        if (ec) {
            r.why = ec.message();
            return r;
        }
        // The profile functions address it by its DOS path; the host path is then the one
        // they find for it, so that the tool's reads and writes and theirs meet the same file
        // and the same cached copy.
        auto dos = platform::dos::HostToDosPath(host);
        if (!dos) {
            r.why = "no drive of the prefix holds this path";
            return r;
        }
        fromHost = std::move(*dos);
        file = fromHost;
    }
    const std::string dos(file);
    const std::string full = platform::ini::ProfileDosPath(dos);
    auto host = platform::dos::DosToHostPath(full);
    if (!host) {
        r.why = "no such directory or drive";
        if (fromHost.empty() && !IsDosPath(file)) {
            r.why += " (looked for " + full + ")";
        }
        return r;
    }
    const bool bare = fromHost.empty() && !IsDosPath(file);
    r.file = TargetFile{dos, std::move(*host), bare, false};
    return r;
}

}  // namespace cli
