#pragma once

#include <QString>

namespace app {

// The program entry's sequence: version test, the single running copy, the main window with
// its screen test and set-up, the message loop. Every path ends with exit code 0, except a
// bad command line (2), no display (kExitNoDisplay) and a running copy on another display
// (kExitOtherDisplay), each told in one line on standard error.

inline constexpr int kExitNoDisplay = 3;
inline constexpr int kExitOtherDisplay = 4;

int Run(int argc, char** argv);

// Windows 3.1 or later: the low byte of the version is the major version, the high byte the
// minor version.
bool VersionAccepted(unsigned version);

// MessageBox with no owner, one OK button and the stop icon, run as every dialog is
// (ui::ExecModal), so that a handler installed there answers it.
void ShowStopBox(const QString& title, const QString& text);

}  // namespace app
