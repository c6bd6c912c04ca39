#include "platform/dos/prefix.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>

#include "platform/dos/ascii_case.h"
#include "platform/dos/dos_state.h"

namespace fs = std::filesystem;

namespace platform::dos {
namespace detail {

DosState& State() {
    static DosState state;
    return state;
}

}  // namespace detail

namespace {

std::string EnvOrEmpty(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

fs::path DefaultLocation() {
    if (const std::string prefix = EnvOrEmpty("QUINTELL_PREFIX"); !prefix.empty()) {
        return fs::path(prefix);
    }
    // As the XDG rules say, a relative XDG_DATA_HOME is ignored.
    if (const std::string data = EnvOrEmpty("XDG_DATA_HOME"); !data.empty() && data[0] == '/') {
        return fs::path(data) / "ini-quintell";
    }
    std::string home = EnvOrEmpty("HOME");
    if (home.empty()) {
        if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) {
            home = pw->pw_dir;
        }
    }
    return fs::path(home) / ".local" / "share" / "ini-quintell";
}

bool HasWindowsDir(const fs::path& driveC) {
    std::error_code ec;
    for (fs::directory_iterator it(driveC, ec), end; !ec && it != end; it.increment(ec)) {
        if (AsciiEqualIgnoreCase(it->path().filename().string(), "WINDOWS")) {
            return true;
        }
    }
    return false;
}

// A prefix is taken as existing once it has dosdevices; then it is never changed, so a Wine
// prefix keeps its own layout. Everything else gets the first-run layout. Failures are left
// for the first access to show (no drives, or no Windows directory).
void CreateIfMissing(const fs::path& prefix) {
    std::error_code ec;
    const fs::path devices = prefix / "dosdevices";
    if (fs::exists(fs::symlink_status(devices, ec))) {
        return;
    }
    const fs::path driveC = prefix / "drive_c";
    fs::create_directories(driveC, ec);
    if (!HasWindowsDir(driveC)) {
        fs::create_directories(driveC / "WINDOWS", ec);
    }
    fs::create_directories(devices, ec);
    fs::create_directory_symlink("../drive_c", devices / "c:", ec);
    fs::create_directory_symlink("/", devices / "z:", ec);
}

}  // namespace

fs::path PrefixPath() {
    auto& state = detail::State();
    if (!state.prefix) {
        std::error_code ec;
        fs::path location = fs::absolute(DefaultLocation(), ec).lexically_normal();
        if (state.createPrefix) {
            CreateIfMissing(location);
        }
        state.prefix = location;
    }
    return *state.prefix;
}

void SetPrefixCreation(bool create) {
    detail::State().createPrefix = create;
}

void ResetDosState() {
    detail::State() = detail::DosState{};
}

}  // namespace platform::dos
