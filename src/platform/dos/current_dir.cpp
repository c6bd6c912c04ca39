/*
 * Holds the current drive and a current directory for each drive in shared state, as component
 * lists from which full DOS paths are built on request. A directory change is parsed, looked up on
 * the host and checked before any state is written, so a failure changes nothing.
 */
#include <cstddef>

#include "platform/dos/ascii_case.h"
#include "platform/dos/dos_fs.h"
#include "platform/dos/dos_lookup.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/dos_state.h"
#include "platform/dos/host_access.h"

namespace fs = std::filesystem;

namespace platform::dos {

char GetCurrentDrive() {
    return detail::State().currentDrive;
}

bool SetCurrentDrive(char letter) {
    if (!detail::DriveEntry(letter)) {
        return false;
    }
    // Upper case is required: GetCurrentDir subtracts 'A' from this letter to index the
    // directories.
    detail::State().currentDrive = AsciiUpper(letter);
    return true;
}

std::string GetCurrentDir(int drive) {
    if (drive < 0 || drive > 26) {
        return {};
    }
    auto& state = detail::State();
    // Drive 3 gives 'A' + 3 - 1 = 'C', whose directory is at index 2.
    const char letter = drive == 0 ? state.currentDrive : static_cast<char>('A' + drive - 1);
    if (!detail::DriveEntry(letter)) {
        return {};
    }
    return detail::JoinDosPath(letter, state.currentDirs[static_cast<std::size_t>(letter - 'A')]);
}

bool ChangeDir(std::string_view path) {
    const auto parsed = detail::ParseDosPath(path);
    if (!parsed) {
        return false;
    }
    const auto root = DriveRootHostPath(parsed->drive);
    if (!root) {
        return false;
    }
    // With false, a missing last component fails too; the names found carry the host spelling,
    // which the state then keeps.
    auto resolved = detail::ResolveComponents(*root, parsed->components, false);
    if (!resolved) {
        return false;
    }
    fs::path host = *root;
    for (const std::string& name : *resolved) {
        host /= name;
    }
    // A directory whose path no field can hold could never be named again.
    if (!detail::CanEnterDirectory(host) ||
        detail::JoinDosPath(parsed->drive, *resolved).size() > kMaxPathLength) {
        return false;
    }
    auto& state = detail::State();
    state.currentDirs[static_cast<std::size_t>(parsed->drive - 'A')] = std::move(*resolved);
    if (IsDriveQualified(path)) {
        state.currentDrive = parsed->drive;
    }
    return true;
}

}  // namespace platform::dos
