// Opening a file in the real main window, from the user's choice in the file list to the first
// value shown: the section list (sorted), the first section's key list and the first value.
// Files of 10 KB, 1 MB and 10 MB, about a hundred bytes per section, sections not in order; and
// 10 MB of long lines, values of up to the line limit that are read and shown whole; and 64 MB
// (570,000 sections) beside `wc -l` and `cp` of the same file in the same run ("x_wc",
// "x_cp"), with the peak resident memory of the open over the window's own (a 10 KB file
// open) as a ratio to the file's size. A click on a key and on a section, the section list
// dropped, in the 10 KB and in the 64 MB file, and letters typed in the large file's section
// list, are what the user waits for once a large file is open.
#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <QAbstractItemView>
#include <QApplication>

#include <benchmark/benchmark.h>

#include "../process_runs.h"
#include "app/command_ids.h"
#include "app/drop_down_list.h"
#include "app/main_window.h"
#include "platform/ini/line_limit.h"
#include "platform/ini/profile.h"
#include "window_bench.h"

namespace fs = std::filesystem;

namespace {

using bench::Choose;
// The window and its C:\WINDOWS (window_bench.h).
app::MainWindow*& window = bench::g_window;
const fs::path& g_windowsDir = bench::g_windowsDir;

// From /proc/self/status, in bytes: "VmRSS" now, "VmHWM" the peak since ResetPeak.
double StatusBytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string name;
    double kilobytes = 0;
    while (status >> name) {
        if (name == field + ":") {
            status >> kilobytes;
            return kilobytes * 1024;
        }
        status.ignore(1 << 16, '\n');
    }
    return 0;
}

// Sets the peak to the resident size now; false where the kernel does not allow it.
bool ResetPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return static_cast<bool>(clear);
}

// Sections of one key whose value is just short of the line limit, names scattered as
// bench::WriteIniFile scatters them.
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

void BM_OpenFile_64MB(benchmark::State& state) {
    std::vector<double> times;
    double peak = 0;
    double base = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // The window with a small file open, and the large one's memory given back.
        if (!Choose("SMALL.INI")) {
            state.SkipWithError("file not listed");
            break;
        }
        platform::ini::FlushProfileCache();
        ::malloc_trim(0);
        const bool peakKnown = ResetPeak();
        base = StatusBytes("VmRSS");
        window->RefreshFiles();
        if (window->List(app::ids::IDC_FILES).SelectEntry("HUGE.INI") < 0) {
            state.SkipWithError("file not listed");
            break;
        }
        const auto start = std::chrono::steady_clock::now();
        state.ResumeTiming();
        window->Dispatch(app::ids::IDC_FILES, app::ids::LIST_SELECTION_CHANGED);
        benchmark::DoNotOptimize(window->State().OriginalValue.c_str());
        state.PauseTiming();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        peak = peakKnown ? std::max(peak, StatusBytes("VmHWM")) : 0;
        state.ResumeTiming();
    }
    const fs::path huge = g_windowsDir / "HUGE.INI";
    const double file = static_cast<double>(fs::file_size(huge));
    bench::ReportAgainstFloor(state, times, "wc", bench::FloorMs("wc", bench::LineCountArgs(huge)));
    bench::ReportAgainstFloor(state, times, "cp", bench::FloorMs("cp", bench::CopyArgs(huge)));
    state.counters["sections"] = static_cast<double>(window->List(app::ids::IDC_SECTIONS).Count());
    state.counters["file_MB"] = file / 1e6;
    state.counters["base_MB"] = base / 1e6;
    state.counters["peak_MB"] = peak / 1e6;
    state.counters["peak_over_base_per_file"] = (peak - base) / file;
}

// Clicks on the second and first key of the first section in turn (range 1: on the second and
// first section), in the 10 KB file (range 0 = 0) or the 64 MB one.
void BM_Click(benchmark::State& state) {
    const bool huge = state.range(0) != 0;
    const bool sections = state.range(1) != 0;
    if (!Choose(huge ? "HUGE.INI" : "SMALL.INI")) {
        state.SkipWithError("file not listed");
        return;
    }
    const int id = sections ? app::ids::IDC_SECTIONS : app::ids::IDC_KEYS;
    app::DropDownList& list = window->List(id);
    if (list.Count() < 2) {
        state.SkipWithError("fewer than two entries");
        return;
    }
    int index = 0;
    for (auto _ : state) {
        index = 1 - index;
        list.SelectIndex(index);
        window->Dispatch(id, app::ids::LIST_SELECTION_CHANGED);
        benchmark::DoNotOptimize(window->State().OriginalValue.c_str());
    }
    state.counters["sections"] = static_cast<double>(window->List(app::ids::IDC_SECTIONS).Count());
}

// Drops the section list and closes it again, in the 10 KB file (range 0 = 0) or the 64 MB one:
// the view draws only the rows it shows, whatever the list's length.
void BM_DropSectionList(benchmark::State& state) {
    if (!Choose(state.range(0) != 0 ? "HUGE.INI" : "SMALL.INI")) {
        state.SkipWithError("file not listed");
        return;
    }
    app::DropDownList& list = window->List(app::ids::IDC_SECTIONS);
    for (auto _ : state) {
        list.showPopup();
        QApplication::processEvents();
        list.hidePopup();
        QApplication::processEvents();
    }
    state.counters["sections"] = static_cast<double>(list.Count());
}

// Letters typed in the 64 MB file's section list, as the view searches for them: one that no
// entry starts with and one found near the end, each a search over nearly the whole list.
void BM_TypeInSectionList(benchmark::State& state) {
    if (!Choose("HUGE.INI")) {
        state.SkipWithError("file not listed");
        return;
    }
    app::DropDownList& list = window->List(app::ids::IDC_SECTIONS);
    for (auto _ : state) {
        list.SelectIndex(0);
        list.view()->keyboardSearch(QStringLiteral("zz"));
        list.view()->keyboardSearch(QStringLiteral("[section99"));
    }
    state.counters["sections"] = static_cast<double>(list.Count());
}

BENCHMARK(BM_OpenFile_10KB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenFile_1MB)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenFile_10MB)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenFile_10MB_LongLines)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenFile_64MB)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Click)
    ->ArgNames({"huge", "section"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DropSectionList)->ArgName("huge")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TypeInSectionList)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWindowBenchmarks(argc, argv, [](const fs::path& windowsDir) {
        bench::WriteIniFile(windowsDir / "SMALL.INI", 10 * 1024);
        bench::WriteIniFile(windowsDir / "MEDIUM.INI", 1024 * 1024);
        bench::WriteIniFile(windowsDir / "LARGE.INI", 10 * 1024 * 1024);
        WriteLongLineFile(windowsDir / "LONGLINE.INI", 10 * 1024 * 1024);
        // 570,000 sections of about 112 bytes: 64 MB.
        bench::WriteIniFile(windowsDir / "HUGE.INI", 57'000'000,
                            "generated entry of the large file, padded to 64 MB");
    });
}
