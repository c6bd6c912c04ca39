#pragma once

// The set-up the benchmarks of the real main window share: a prefix of their own in a
// temporary directory of TMPDIR (removed at the end, as the tests' are), the change watch on as the
// program has it, the window offscreen, and the choice of a file in the file list as the user makes
// it.

#include <stdlib.h>

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <QApplication>

#include <benchmark/benchmark.h>

#include "app/command_ids.h"
#include "app/drop_down_list.h"
#include "app/main_window.h"
#include "platform/dos/prefix.h"
#include "platform/ini/profile.h"
#include "support/private_temp_dirs.h"

namespace bench {

// The window the benchmarks drive, while RunWindowBenchmarks runs them, and the host path of
// its C:\WINDOWS, where the files to open are.
inline app::MainWindow* g_window = nullptr;
inline std::filesystem::path g_windowsDir;

// Chooses the file in the file list of C:\WINDOWS as the user does, read afresh as the first
// open after a start reads it; false when it is not listed.
inline bool Choose(const char* fileName) {
    platform::ini::FlushProfileCache();
    g_window->RefreshFiles();
    if (g_window->List(app::ids::IDC_FILES).SelectEntry(fileName) < 0) {
        return false;
    }
    g_window->Dispatch(app::ids::IDC_FILES, app::ids::LIST_SELECTION_CHANGED);
    return true;
}

// Sections of about 80 bytes: a header and three keys, one of them `comment`, a section for
// every 100 bytes asked, then `tail`. The names are scattered over the file so that the list
// really has to sort them.
inline void WriteIniFile(const std::filesystem::path& path, std::size_t bytes,
                         const std::string& comment = "generated entry",
                         const std::string& tail = {}) {
    const std::size_t sections = bytes / 100;
    std::string text;
    text.reserve(bytes + 256 + tail.size());
    for (std::size_t i = 0; i < sections; ++i) {
        const std::size_t name = (i * 7919) % sections;
        text += "[Section" + std::to_string(name) + "]\r\n";
        text += "Device=driver" + std::to_string(i) + ".drv\r\n";
        text += "Port=COM" + std::to_string(i % 4 + 1) + ":\r\n";
        text += "Comment=" + comment + "\r\n";
    }
    text += tail;
    std::ofstream(path, std::ios::binary) << text;
}

// The body of a window benchmark's main(): `writeFiles` puts the files into C:\WINDOWS of a
// new prefix, then the benchmarks run against the window shown offscreen. The result is
// main's.
inline int RunWindowBenchmarks(
    int argc, char** argv, const std::function<void(const std::filesystem::path&)>& writeFiles) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::ini::EnableChangeWatch();  // as the program turns it on

    // A prefix of its own, so that no real settings or files are touched, and TMPDIR and
    // XDG_RUNTIME_DIR of its own for what Qt leaves there: all in one directory of TMPDIR that
    // goes when the benchmarks end.
    const PrivateTempDirs dirs;
    if (dirs.Root().empty()) {
        std::perror("no temporary directory");
        return 1;
    }
    ::setenv("QUINTELL_PREFIX", (dirs.Root() / "prefix").c_str(), 1);
    platform::dos::ResetDosState();
    g_windowsDir = platform::dos::PrefixPath() / "drive_c" / "WINDOWS";
    writeFiles(g_windowsDir);

    int result = 0;
    {
        QApplication app(argc, argv);
        app::MainWindow mainWindow;
        mainWindow.SetupWindow();
        mainWindow.show();
        QApplication::processEvents();
        g_window = &mainWindow;

        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
            result = 1;
        } else {
            benchmark::RunSpecifiedBenchmarks();
            benchmark::Shutdown();
        }
        g_window = nullptr;
    }
    return result;
}

}  // namespace bench
