#include "cli/status_report.h"

#include <cstring>
#include <string>

namespace cli {

using platform::ini::ProfileStatus;

ExitCode ExitCodeFor(ProfileStatus status) {
    switch (status) {
        case ProfileStatus::kOk:
            return ExitCode::kOk;
        case ProfileStatus::kMissingFile:
            return ExitCode::kNoFile;
        case ProfileStatus::kMissingDirectory:
            return ExitCode::kNoDirectory;
        case ProfileStatus::kUnreadable:
            return ExitCode::kUnreadable;
        case ProfileStatus::kTooLarge:
            return ExitCode::kTooLarge;
        case ProfileStatus::kReadOnly:
            return ExitCode::kReadOnly;
        case ProfileStatus::kRefused:
            return ExitCode::kRefused;
        case ProfileStatus::kLockTimeout:
            return ExitCode::kLockTimeout;
        case ProfileStatus::kWriteFailed:
            return ExitCode::kWriteFailed;
    }
    return ExitCode::kWriteFailed;
}

namespace {

std::string_view Describe(ProfileStatus status) {
    switch (status) {
        case ProfileStatus::kOk:
            return "done";
        case ProfileStatus::kMissingFile:
            return "no such file";
        case ProfileStatus::kMissingDirectory:
            return "no such directory";
        case ProfileStatus::kUnreadable:
            return "cannot be read";
        case ProfileStatus::kTooLarge:
            return "file too large to read";
        case ProfileStatus::kReadOnly:
            return "read-only file, not changed";
        case ProfileStatus::kRefused:
            return "name or value would not read back as written, nothing written";
        case ProfileStatus::kLockTimeout:
            return "another program is writing the file, nothing written";
        case ProfileStatus::kWriteFailed:
            return "could not be written, left as it was";
    }
    return "failed";
}

}  // namespace

void ReportError(std::ostream& err, std::string_view message) {
    err << "quintl-ini: " << message << '\n';
}

ExitCode ReportStatus(std::ostream& err, std::string_view file, ProfileStatus status, int error) {
    std::string message(file);
    message += ": ";
    message += Describe(status);
    if (error != 0 &&
        (status == ProfileStatus::kUnreadable || status == ProfileStatus::kWriteFailed)) {
        message += " (";
        message += std::strerror(error);
        message += ")";
    }
    ReportError(err, message);
    return ExitCodeFor(status);
}

}  // namespace cli
