#pragma once

#include <string>

// What the program asks of the system about itself and its environment.
namespace platform::dos {

// The Windows directory as a DOS path: always "C:\WINDOWS"; on disk it is found in whatever
// case exists (a Wine prefix's drive_c/windows serves). Makes sure the prefix exists.
std::string GetWindowsDirectory();

// The DOS path of the running executable, in its host spelling (for example
// "Z:\usr\bin\quintl"); empty when no drive holds it.
std::string GetModuleFileName();

// The emulated Windows version: low byte major, high byte minor (3.10 gives 0x0A03).
// QUINTELL_WINVER overrides the default 3.10 with "major" or "major.minor", the minor read as
// hundredths as Windows counts them ("3.1" and "3.10" are 3.10, "3.0" is 3.0, "3.11" is 3.11);
// an unreadable value leaves the default.
unsigned GetVersion();

}  // namespace platform::dos
