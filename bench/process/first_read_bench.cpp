// The first read measured as whole processes, against `wc -l` on the same file in the same
// run: a generated file of 100,000 sections of three keys (about 11 MB), and a fresh process
// that reads the last section's first key. Each iteration starts one process and waits for it;
// the counters give the peak resident memory of the whole process (from wait4), the file's
// size, and the baseline of a process that reads an empty file; "x_wc" divides each median
// wall time ("ms") by that of `wc -l` on the same file in the same run.
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include <benchmark/benchmark.h>

#include "../process_runs.h"
#include "support/private_temp_dirs.h"

namespace fs = std::filesystem;

namespace {

constexpr int kSections = 100'000;

struct Files {
    fs::path root;
    fs::path large;
    fs::path empty;
    std::string lastSection;
    std::string probe;
    std::uintmax_t size = 0;
};

Files& Setup() {
    static Files f = [] {
        Files files;
        files.root = MakeTestTempDir("first-read-bench");
        if (files.root.empty()) {
            std::perror("no temporary directory");
            std::exit(1);
        }
        // The probe's prefix lives in the temporary directory; it is made by the first run.
        ::setenv("QUINTELL_PREFIX", (files.root / "prefix").c_str(), 1);
        files.large = files.root / "large.ini";
        files.empty = files.root / "empty.ini";
        std::string text;
        text.reserve(11'500'000);
        for (int i = 0; i < kSections; ++i) {
            const std::string n = std::to_string(i);
            text += "[Section " + n + "]\r\n";
            text += "Device=C:\\WINDOWS\\SYSTEM\\driver" + n + ".drv\r\n";
            text += "Port=COM" + std::to_string(i % 4 + 1) + ":,9600,n,8,1\r\n";
            text += "Comment=entry " + n + " of the file\r\n";
        }
        files.lastSection = "Section " + std::to_string(kSections - 1);
        std::ofstream(files.large, std::ios::binary) << text;
        std::ofstream(files.empty, std::ios::binary) << "";
        files.size = fs::file_size(files.large);
        files.probe =
            (fs::path(::getenv("QUINTL_PROBE_DIR") ? ::getenv("QUINTL_PROBE_DIR") : PROBE_DIR) /
             "first_read_probe")
                .string();
        return files;
    }();
    return f;
}

struct Usage {
    long peakKiB = -1;  // -1: the process failed
    double cpuMs = 0;   // user and system time
};

// Runs argv with its output thrown away.
Usage RunProcess(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::freopen("/dev/null", "w", stdout);
        ::execvp(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || ::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        return {};
    }
    const auto ms = [](const timeval& t) {
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3;
    };
    return {usage.ru_maxrss, ms(usage.ru_utime) + ms(usage.ru_stime)};
}

double MsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
        .count();
}

void Report(benchmark::State& state, const Usage& last, double cpuMs,
            const std::vector<double>& wallMs) {
    if (last.peakKiB < 0) {
        state.SkipWithError("the process failed");
        return;
    }
    bench::ReportAgainstFloor(state, wallMs, "wc",
                              bench::FloorMs("wc", bench::LineCountArgs(Setup().large)));
    state.counters["peak_KiB"] = static_cast<double>(last.peakKiB);
    state.counters["cpu_ms"] = cpuMs / static_cast<double>(state.iterations());
    state.counters["file_KiB"] = static_cast<double>(Setup().size) / 1024.0;
}

void BM_WcLines(benchmark::State& state) {
    const Files& f = Setup();
    Usage last;
    double cpuMs = 0;
    std::vector<double> wallMs;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        last = RunProcess({"wc", "-l", f.large.string()});
        wallMs.push_back(MsSince(start));
        cpuMs += last.cpuMs;
    }
    Report(state, last, cpuMs, wallMs);
}

void BM_FirstReadLastSection(benchmark::State& state) {
    const Files& f = Setup();
    Usage last;
    double cpuMs = 0;
    std::vector<double> wallMs;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        last = RunProcess({f.probe, f.large.string(), f.lastSection, "Device"});
        wallMs.push_back(MsSince(start));
        cpuMs += last.cpuMs;
    }
    Report(state, last, cpuMs, wallMs);
}

// What the probe process needs anyway: the same read of an empty file.
void BM_FirstReadEmptyFile(benchmark::State& state) {
    const Files& f = Setup();
    Usage last;
    double cpuMs = 0;
    std::vector<double> wallMs;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        last = RunProcess({f.probe, f.empty.string(), "s", "k"});
        wallMs.push_back(MsSince(start));
        cpuMs += last.cpuMs;
    }
    Report(state, last, cpuMs, wallMs);
}

BENCHMARK(BM_WcLines)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FirstReadLastSection)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FirstReadEmptyFile)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    Setup();
    // Make the prefix and warm the page cache once, outside the timings.
    RunProcess({Setup().probe, Setup().large.string(), "s", "k"});
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    fs::remove_all(Setup().root, ignored);
    return 0;
}
