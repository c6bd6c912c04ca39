#pragma once

#include <filesystem>
#include <optional>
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
// than cut into a different path. When the program's own file lies on no drive, or its
// directory would make the help paths too long, they are the bare file names.
//
// The help paths are what the program shows; the files are read where they are installed
// (InstalledHelpFile), whatever drives the prefix holds.
void ComputeSupportPaths();
// The same from given answers of the platform: the Windows directory and the full path of the
// program's own file.
// It leaves the installed help files as they were.
void ComputeSupportPaths(std::string_view windowsDir, std::string_view moduleFileName);

// The host file that a help path stands for when it is ProgramHelpPath or IniHelpPath as the
// last ComputeSupportPaths() made them: QUINTL.HLP or QNTREF.HLP in the program's data
// directory, found relative to the executable (QUINTL_DATA_FROM_BIN; the build tree mirrors
// the install layout). nullopt for any other path, which is then a DOS path like any other.
std::optional<std::filesystem::path> InstalledHelpFile(std::string_view helpPath);

}  // namespace profile
