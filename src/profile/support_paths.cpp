#include "profile/support_paths.h"

#include <string>
#include <string_view>

#include "platform/dos/ascii_case.h"
#include "platform/dos/dos_path.h"
#include "platform/dos/system_info.h"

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

}  // namespace

void ComputeSupportPaths() {
    ComputeSupportPaths(platform::dos::GetWindowsDirectory(), platform::dos::GetModuleFileName());
}

void ComputeSupportPaths(std::string_view windowsDir, std::string_view module) {
    WinIniPath = Fitted(windowsDir, "WIN.INI");
    SettingsPath = Fitted(windowsDir, "QUINTL.INI");

    const std::size_t slash = module.find_last_of('\\');
    if (module.empty() || module.size() > platform::dos::kMaxPathLength ||
        slash == std::string::npos) {
        ProgramHelpPath.Clear();
        IniHelpPath.Clear();
        return;
    }
    const std::string_view dir = module.substr(0, slash + 1);
    ProgramHelpPath = Fitted(dir, "QUINTL.HLP");
    IniHelpPath = Fitted(dir, "QNTREF.HLP");
}

}  // namespace profile
