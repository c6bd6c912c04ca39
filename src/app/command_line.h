#pragma once

#include <optional>
#include <string>
#include <vector>

#include <QByteArray>

namespace app {

// What `quintl [options] [FILE]` asks for. Read before the window system starts, so that
// --help and --version need no display.
struct CommandLine {
    // Set when the program ends at once: --help, --version (0) or a bad command line (2);
    // what it had to say has been written to standard output or standard error.
    std::optional<int> exitCode;
    // FILE as given, in its bytes: a DOS path ("C:\WINDOWS\WIN.INI", taken when it begins
    // with a drive letter and a colon), or a host path, made absolute against the working
    // directory. Empty when no file was named.
    QByteArray file;
    // The program's name and the options that are handed on to Qt: only those that choose
    // the display and the platform. Those that change the window's fixed look (-reverse,
    // -style, -stylesheet ...) are refused as unknown options.
    std::vector<QByteArray> qtArguments;
};

CommandLine ParseCommandLine(int argc, char** argv);

// True when `file` is written as a DOS path: a drive letter and a colon first.
bool IsDosPathForm(const QByteArray& file);

}  // namespace app
