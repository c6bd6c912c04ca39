/*
 * Keeps one failure record per thread and gives its steps names for logs. ClearWriteFailure resets
 * the record and RecordWriteFailure overwrites it, so of several failures recorded in a row the
 * last one stands. Being thread-local, the record needs no lock.
 */
#include "platform/ini/write_failure.h"

namespace platform::ini {
namespace {

thread_local WriteFailure t_lastFailure;

}  // namespace

WriteFailure LastWriteFailure() {
    return t_lastFailure;
}

std::string_view WriteStepName(WriteStep step) {
    switch (step) {
        case WriteStep::kNone:
            return "none";
        case WriteStep::kRefused:
            return "refused name or value";
        case WriteStep::kPath:
            return "find directory";
        case WriteStep::kLock:
            return "lock directory";
        case WriteStep::kLinkRefused:
            return "follow link";
        case WriteStep::kRead:
            return "read file";
        case WriteStep::kCheck:
            return "check file";
        case WriteStep::kCreate:
            return "create temporary file";
        case WriteStep::kWrite:
            return "write";
        case WriteStep::kPermissions:
            return "set permissions";
        case WriteStep::kSync:
            return "sync";
        case WriteStep::kLink:
            return "name temporary file";
        case WriteStep::kClose:
            return "close";
        case WriteStep::kRename:
            return "rename";
    }
    // Reached only by a value outside the enumerators, as each has its case above. Without a
    // default label, compilers can warn when a new step is left out.
    return "unknown";
}

namespace detail {

void ClearWriteFailure() {
    t_lastFailure = {};
}

void RecordWriteFailure(WriteStep step, int error) {
    t_lastFailure = {step, error};
}

}  // namespace detail

}  // namespace platform::ini
