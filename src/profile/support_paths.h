#pragma once

#include <string_view>

#include "profile/fixed_text.h"

// The four program-wide support paths, upper case, computed once at set-up. None of the
// files has to exist.
namespace profile {

extern profile::PathText WinIniPath;       // the Windows directory + "\WIN.INI"
extern profile::PathText SettingsPath;     // the Windows directory + "\QUINTL.INI"
extern profile::PathText ProgramHelpPath;  // the program's directory + "QUINTL.HLP"
extern profile::PathText IniHelpPath;      // the program's directory + "QNTREF.HLP"

// Fills the four paths. A path that would be longer than kMaxPathLength is left empty rather
// than cut into a different path; so are the help paths when the program's own file lies on
// no drive.
void ComputeSupportPaths();
// The same from given answers of the platform: the Windows directory and the full path of the
// program's own file.
void ComputeSupportPaths(std::string_view windowsDir, std::string_view moduleFileName);

}  // namespace profile
