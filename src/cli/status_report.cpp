/*
 * Turns a status of the profile engine into an exit code and one line on the error stream.
 * ReportStatus joins the file name, a fixed phrase for the status and, for some statuses, a reason
 * taken from errno, then passes the line to ReportError, which puts the program's name in front.
 * The phrase and the exit code come from separate switches, so a new status needs a case in both,
 * and one in Reason if its errno is worth showing.
 */
#include "cli/status_report.h"

#include <cerrno>
#include <cstring>
#include <string>

namespace cli {

using platform::ini::ProfileStatus;

// Some statuses share a code: both size limits give kTooLarge, and a refused link gives
// kUnreadable like a failed read, so only the message tells them apart.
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
        case ProfileStatus::kResultTooLarge:
            return ExitCode::kTooLarge;
        case ProfileStatus::kLinkRefused:
            return ExitCode::kUnreadable;
        case ProfileStatus::kReadOnly:
            return ExitCode::kReadOnly;
        case ProfileStatus::kRefused:
            return ExitCode::kRefused;
        case ProfileStatus::kLockTimeout:
            return ExitCode::kLockTimeout;
        case ProfileStatus::kWriteFailed:
            return ExitCode::kWriteFailed;
    }
    // Reached only by a value that matches no case above; it counts as a failure, so that an
    // unknown status cannot pass for success.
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
        case ProfileStatus::kResultTooLarge:
            return "the edits would make the file too large, nothing written";
        case ProfileStatus::kLinkRefused:
            return "a link another user owns in a shared directory, not followed";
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

// The system's reason behind a status, where it adds to what the status says; those the
// engine gives for its own findings in words of their own.
std::string Reason(ProfileStatus status, int error) {
    switch (status) {
        case ProfileStatus::kUnreadable:
            // The general text for EINVAL, "Invalid argument", would tell the user nothing about
            // the file, so this errno is translated before strerror is reached.
            if (error == EINVAL) {
                return "not a regular file";
            }
            if (error == EAGAIN) {
                return "it kept changing while it was read";
            }
            break;
        case ProfileStatus::kReadOnly:
        case ProfileStatus::kWriteFailed:
        case ProfileStatus::kMissingDirectory:
            break;
        default:
            // The remaining statuses are complete in their own phrase, so an errno that comes with
            // them is not shown.
            return {};
    }
    // A kWriteFailed with ENOSPC gives "No space left on device". Zero and ENOENT give an empty
    // string, and the message then ends without brackets.
    return error != 0 && error != ENOENT ? std::strerror(error) : std::string();
}

}  // namespace

void ReportError(std::ostream& err, std::string_view message) {
    err << "quintl-ini: " << message << '\n';
}

// Prints for every status, even kOk ("done"), so callers test for success first. With kUnreadable
// and EINVAL for a.ini the line reads "quintl-ini: a.ini: cannot be read (not a regular file)".
ExitCode ReportStatus(std::ostream& err, std::string_view file, ProfileStatus status, int error) {
    std::string message(file);
    message += ": ";
    message += Describe(status);
    if (const std::string reason = Reason(status, error); !reason.empty()) {
        message += " (";
        message += reason;
        message += ")";
    }
    ReportError(err, message);
    return ExitCodeFor(status);
}

}  // namespace cli
