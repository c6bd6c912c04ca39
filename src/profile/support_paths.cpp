/*
 * Builds the upper-case DOS paths of the settings and help files, and maps a help path back to its
 * installed host file. The two-argument set-up fills the global paths; the one without arguments
 * calls it with the platform's answers, then records the resulting help paths and the data
 * directory. InstalledHelpFile compares against that record, not the globals, so it finds nothing
 * until the argument-free set-up has run.
 */
#include "profile/support_paths.h"

#include <string>
#include <string_view>
#include <system_error>

#include "platform/dos/ascii_case.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/system_info.h"
#include "quintl/app_info.h"

namespace profile {

profile::PathText WinIniPath;
profile::PathText SettingsPath;
profile::PathText ProgramHelpPath;
profile::PathText IniHelpPath;

namespace {

// Upper case, or empty when it would not fit: a support path cut short names another file.
std::string Fitted(std::string_view dir, std::string_view file) {
    std::string path(dir);
    if (path.empty() || path.back() != '\\') {
        path += '\\';
    }
    path += file;
    if (path.size() > platform::dos::kMaxPathLength) {
        return {};
    }
    return platform::dos::AsciiUpperCopy(path);
}

struct InstalledHelp {
    std::string programHelpPath;
    std::string iniHelpPath;
    std::filesystem::path dataDir;  // empty: not known
};

InstalledHelp& Installed() {
    static InstalledHelp installed;
    return installed;
}

std::filesystem::path DataDirectory() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) {
        return {};
    }
    return (exe.parent_path() / QUINTL_DATA_FROM_BIN).lexically_normal();
}

}  // namespace

void ComputeSupportPaths() {
    ComputeSupportPaths(platform::dos::GetWindowsDirectory(), platform::dos::GetModuleFileName());
    // Must follow the call above, because it reads back the help paths that call has just stored.
    Installed() = {ProgramHelpPath.str(), IniHelpPath.str(), DataDirectory()};
}

std::optional<std::filesystem::path> InstalledHelpFile(std::string_view helpPath) {
    const InstalledHelp& installed = Installed();
    if (installed.dataDir.empty() || helpPath.empty()) {
        return std::nullopt;
    }
    if (helpPath == installed.programHelpPath) {
        return installed.dataDir / "QUINTL.HLP";
    }
    if (helpPath == installed.iniHelpPath) {
        return installed.dataDir / "QNTREF.HLP";
    }
    return std::nullopt;
}

void ComputeSupportPaths(std::string_view windowsDir, std::string_view module) {
    WinIniPath = Fitted(windowsDir, "WIN.INI");
    SettingsPath = Fitted(windowsDir, "QUINTL.INI");

    const std::size_t slash = module.find_last_of('\\');
    std::string programHelp;
    std::string iniHelp;
    if (!module.empty() && module.size() <= platform::dos::kMaxPathLength &&
        slash != std::string::npos) {
        // The backslash stays in the directory, so Fitted adds none: C:\Q\QUINTL.EXE has its last
        // one at index 4 and gives C:\Q\QUINTL.HLP.
        const std::string_view dir = module.substr(0, slash + 1);
        programHelp = Fitted(dir, "QUINTL.HLP");
        iniHelp = Fitted(dir, "QNTREF.HLP");
    }
    // Distinct names all the same, so that each still stands for its installed file.
    ProgramHelpPath = programHelp.empty() ? std::string("QUINTL.HLP") : programHelp;
    IniHelpPath = iniHelp.empty() ? std::string("QNTREF.HLP") : iniHelp;
}

}  // namespace profile
