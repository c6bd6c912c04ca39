// Opening a file in the real main window, from the user's choice in the file list to the first
// value shown: the section list (sorted), the first section's key list and the first value.
// Files of 10 KB, 1 MB and 10 MB, about a hundred bytes per section, sections not in order; and
// 10 MB of long lines, values of up to the line limit that are read and shown whole.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <QApplication>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "app/command_ids.h"
#include "app/drop_down_list.h"
#include "app/main_window.h"
#include "platform/dos/prefix.h"
#include "platform/ini/line_limit.h"
#include "platform/ini/profile.h"

namespace fs = std::filesystem;

namespace {

app::MainWindow* window = nullptr;

// Sections of about 100 bytes: a header and three keys. The names are scattered over the
// file so that the list really has to sort them.
void WriteIniFile(const fs::path& path, std::size_t bytes) {
    const std::size_t sections = bytes / 100;
    std::string text;
    text.reserve(bytes + 256);
    for (std::size_t i = 0; i < sections; ++i) {
        const std::size_t name = (i * 7919) % sections;
        text += "[Section" + std::to_string(name) + "]\r\n";
        text += "Device=driver" + std::to_string(i) + ".drv\r\n";
        text += "Port=COM" + std::to_string(i % 4 + 1) + ":\r\n";
        text += "Comment=generated entry\r\n";
    }
    std::ofstream(path, std::ios::binary) << text;
}

// Sections of one key whose value is just short of the line limit, names scattered as above.
void WriteLongLineFile(const fs::path& path, std::size_t bytes) {
    const std::string value(platform::ini::kMaxLineLength - 10, 'v');
    const std::size_t sections = bytes / value.size();
    std::string text;
    text.reserve(bytes + 2 * value.size());
    for (std::size_t i = 0; i < sections; ++i) {
        text += "[Long" + std::to_string((i * 7919) % sections) + "]\r\nValue=" + value + "\r\n";
    }
    std::ofstream(path, std::ios::binary) << text;
}

void OpenFile(benchmark::State& state, const char* fileName) {
    app::DropDownList& files = window->List(app::ids::IDC_FILES);
    for (auto _ : state) {
        state.PauseTiming();
        // Every open reads the file afresh, as the first open after a start does.
        platform::ini::FlushProfileCache();
        window->RefreshFiles();
        if (files.SelectEntry(fileName) < 0) {
            state.SkipWithError("file not listed");
            break;
        }
        state.ResumeTiming();
        window->Dispatch(app::ids::IDC_FILES, app::ids::LIST_SELECTION_CHANGED);
        benchmark::DoNotOptimize(window->State().OriginalValue.c_str());
    }
    if (window->State().OriginalValue.empty()) {
        state.SkipWithError("no value shown");
    }
    state.counters["sections"] = static_cast<double>(window->List(app::ids::IDC_SECTIONS).Count());
}

void BM_OpenFile_10KB(benchmark::State& state) {
    OpenFile(state, "SMALL.INI");
}
void BM_OpenFile_1MB(benchmark::State& state) {
    OpenFile(state, "MEDIUM.INI");
}
void BM_OpenFile_10MB(benchmark::State& state) {
    OpenFile(state, "LARGE.INI");
}
void BM_OpenFile_10MB_LongLines(benchmark::State& state) {
    OpenFile(state, "LONGLINE.INI");
}

BENCHMARK(BM_OpenFile_10KB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenFile_1MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenFile_10MB)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenFile_10MB_LongLines)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    platform::ini::EnableChangeWatch();  // as the program turns it on

    // A prefix of its own, so that no real settings or files are touched.
    std::string root = (fs::temp_directory_path() / "quintl-bench-XXXXXX").string();
    if (mkdtemp(root.data()) == nullptr) {
        std::perror("mkdtemp");
        return 1;
    }
    setenv("QUINTELL_PREFIX", (fs::path(root) / "prefix").c_str(), 1);
    platform::dos::ResetDosState();
    const fs::path windowsDir = platform::dos::PrefixPath() / "drive_c" / "WINDOWS";
    WriteIniFile(windowsDir / "SMALL.INI", 10 * 1024);
    WriteIniFile(windowsDir / "MEDIUM.INI", 1024 * 1024);
    WriteIniFile(windowsDir / "LARGE.INI", 10 * 1024 * 1024);
    WriteLongLineFile(windowsDir / "LONGLINE.INI", 10 * 1024 * 1024);

    int result = 0;
    {
        QApplication app(argc, argv);
        app::MainWindow mainWindow;
        mainWindow.SetupWindow();
        mainWindow.show();
        QApplication::processEvents();
        window = &mainWindow;

        benchmark::Initialize(&argc, argv);
        if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
            result = 1;
        } else {
            benchmark::RunSpecifiedBenchmarks();
            benchmark::Shutdown();
        }
        window = nullptr;
    }
    std::error_code ignored;
    fs::remove_all(root, ignored);
    return result;
}
