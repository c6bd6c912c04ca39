// Find in the real main window: the 10 MB file open, Find Next from its first section to a
// value in its last, so the whole file is searched (sections, keys and values, without regard
// to case), beside `grep -c -i` of the same text over the same file in the same run ("x_grep").
// Also a directory search (Find with "Every .INI file") over that file and a 10 KB one, the hits
// listed. The window's Find reads the file afresh each time, as the user's Find does. And a
// save of the last section's value in the 10 MB file with its undo, each beside `cp` of the
// file: a save keeps the lines it changed, taken from the engine's copy before and after it.
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QString>

#include <benchmark/benchmark.h>

#include "../process_runs.h"
#include "app/command_ids.h"
#include "app/drop_down_list.h"
#include "app/edit_dialogs.h"
#include "app/main_window.h"
#include "platform/ini/profile.h"
#include "ui/dialog_base.h"
#include "ui/modal.h"
#include "window_bench.h"

namespace fs = std::filesystem;

namespace {

using bench::Choose;
// The window and its C:\WINDOWS (window_bench.h).
app::MainWindow*& window = bench::g_window;
const fs::path& g_windowsDir = bench::g_windowsDir;

constexpr const char* kNeedle = "needle of the last section";

// Answers the find dialog with the needle, in this file or in the directory.
void AnswerFind(bool everyFile) {
    ui::SetModalHandler([everyFile](QDialog& dialog) {
        auto* base = qobject_cast<ui::DialogBase*>(&dialog);
        if (base == nullptr) {
            return 1;  // the list of hits: its first
        }
        auto* text = qobject_cast<QLineEdit*>(base->Control(app::kFindText));
        auto* every = qobject_cast<QCheckBox*>(base->Control(app::kFindEveryFile));
        if (text == nullptr || every == nullptr) {
            return 1;
        }
        text->setText(QString::fromLatin1(kNeedle).toUpper());
        every->setChecked(everyFile);
        return 1;
    });
}

void BM_FindNext_10MB(benchmark::State& state) {
    if (!Choose("LARGE.INI")) {
        state.SkipWithError("file not listed");
        return;
    }
    AnswerFind(false);
    window->Dispatch(app::ids::CM_FIND);
    ui::SetModalHandler({});
    if (window->State().Section.str() != "Last") {
        state.SkipWithError("needle not found");
        return;
    }
    app::DropDownList& sections = window->List(app::ids::IDC_SECTIONS);
    std::vector<double> times;
    for (auto _ : state) {
        state.PauseTiming();
        // Back to the first section of the file, so the search goes through the whole file.
        sections.SelectEntry("[Section0]");
        window->Dispatch(app::ids::IDC_SECTIONS, app::ids::LIST_SELECTION_CHANGED);
        const auto start = std::chrono::steady_clock::now();
        state.ResumeTiming();
        window->Dispatch(app::ids::CM_FIND_NEXT);
        state.PauseTiming();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        if (window->State().Section.str() != "Last") {
            state.SkipWithError("needle not found");
            break;
        }
        state.ResumeTiming();
    }
    const fs::path large = g_windowsDir / "LARGE.INI";
    bench::ReportAgainstFloor(
        state, times, "grep",
        bench::FloorMs("grep", {"/usr/bin/grep", "-c", "-i", kNeedle, large.string()}));
    state.counters["file_MB"] = static_cast<double>(fs::file_size(large)) / 1e6;
}

void BM_FindInDirectory(benchmark::State& state) {
    if (!Choose("SMALL.INI")) {
        state.SkipWithError("file not listed");
        return;
    }
    AnswerFind(true);
    for (auto _ : state) {
        state.PauseTiming();
        Choose("SMALL.INI");
        state.ResumeTiming();
        window->Dispatch(app::ids::CM_FIND);
    }
    ui::SetModalHandler({});
    if (window->State().FileName.str() != "LARGE.INI") {
        state.SkipWithError("the hit was not opened");
    }
}

// Saves the last section's value (confirmed, backed up, as the settings have it at first), then
// undoes it; "ms" is the save, "undo_ms" the undo.
void BM_SaveAndUndo_10MB(benchmark::State& state) {
    if (!Choose("LARGE.INI")) {
        state.SkipWithError("file not listed");
        return;
    }
    ui::SetModalHandler([](QDialog&) { return 1; });
    app::DropDownList& sections = window->List(app::ids::IDC_SECTIONS);
    std::vector<double> saves, undos;
    for (auto _ : state) {
        state.PauseTiming();
        sections.SelectEntry("[Last]");
        window->Dispatch(app::ids::IDC_SECTIONS, app::ids::LIST_SELECTION_CHANGED);
        window->NewValueEdit().setText(QStringLiteral("a value of its own"));
        window->NewValueEdit().setModified(true);
        auto start = std::chrono::steady_clock::now();
        state.ResumeTiming();
        window->Dispatch(app::ids::IDB_SAVE);
        state.PauseTiming();
        saves.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        if (!window->Editor().CanUndo()) {
            state.SkipWithError("nothing to undo");
            break;
        }
        start = std::chrono::steady_clock::now();
        window->Dispatch(app::ids::CM_UNDO);
        undos.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        state.ResumeTiming();
    }
    ui::SetModalHandler({});
    const fs::path large = g_windowsDir / "LARGE.INI";
    bench::ReportAgainstFloor(state, saves, "cp", bench::FloorMs("cp", bench::CopyArgs(large)));
    state.counters["undo_ms"] = bench::Median(undos);
}

BENCHMARK(BM_FindNext_10MB)->Unit(benchmark::kMillisecond)->Iterations(7);
BENCHMARK(BM_FindInDirectory)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SaveAndUndo_10MB)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWindowBenchmarks(argc, argv, [](const fs::path& windowsDir) {
        // The needle in the last section's value.
        const std::string last = "[Last]\r\nValue=" + std::string(kNeedle) + "\r\n";
        bench::WriteIniFile(windowsDir / "SMALL.INI", 10 * 1024, "generated entry", last);
        bench::WriteIniFile(windowsDir / "LARGE.INI", 10 * 1024 * 1024, "generated entry", last);
    });
}
