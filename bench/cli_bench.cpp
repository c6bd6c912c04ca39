// The command-line tool as a user runs it: whole processes on the generated 10 MB file, with
// `wc -l` and `grep -c` over the same file for scale. Peak memory is the child's maximum resident
// size as GNU time reports it: a child of this process would inherit this process's high-water mark
// through fork and exec, a grandchild started by time does not.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "generated_ini.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kFileSize = 10'000'000;

struct BenchFile {
    fs::path root;
    fs::path host;
    fs::path other;    // the same file with one value changed near its end
    std::string last;  // the last section
    std::size_t bytes = 0;

    BenchFile() {
        char pattern[] = "/tmp/quintell-cli-bench-XXXXXX";
        root = ::mkdtemp(pattern);
        ::setenv("QUINTELL_PREFIX", (root / "prefix").c_str(), 1);
        host = root / "BENCH.INI";
        GeneratedIni g = GenerateIni(kFileSize);
        std::ofstream(host, std::ios::binary) << g.text;
        bytes = g.text.size();
        last = g.last;
        other = root / "OTHER.INI";
        const std::string changed =
            "Key9=Value of key 9 in section " + std::to_string(g.sections - 1);
        const std::size_t at = g.text.rfind(changed);
        g.text.replace(at, changed.size(), "Key9=changed");
        std::ofstream(other, std::ios::binary) << g.text;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ~BenchFile() {
        std::error_code ec;
        fs::remove_all(root, ec);
    }
};

const BenchFile& File() {
    static BenchFile file;
    return file;
}

// Runs the program with standard output to /dev/null; false when it did not exit with
// `expected`.
bool RunChild(const std::vector<std::string>& args, int expected = 0) {
    std::vector<char*> argv;
    for (const auto& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return false;
    }
    int status = 0;
    return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == expected;
}

// The peak resident size of one run in bytes, through /usr/bin/time; -1 when unknown.
long PeakResident(const std::vector<std::string>& args, int expected) {
    const fs::path out = File().root / "time.out";
    std::vector<std::string> timed{"/usr/bin/time", "-f", "%M", "-o", out.string()};
    timed.insert(timed.end(), args.begin(), args.end());
    if (!RunChild(timed, expected)) {
        return -1;
    }
    // The last line: GNU time puts "Command exited with non-zero status N" before it.
    std::ifstream in(out);
    std::string line;
    std::string last;
    while (std::getline(in, line)) {
        if (!line.empty()) {
            last = line;
        }
    }
    try {
        return std::stol(last) * 1024L;
    } catch (const std::exception&) {
        return -1;
    }
}

void Measure(benchmark::State& state, const std::vector<std::string>& first,
             const std::vector<std::string>& second = {}, int expected = 0) {
    const BenchFile& f = File();
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        if (!RunChild(flip || second.empty() ? first : second, expected)) {
            state.SkipWithError("the child failed");
            break;
        }
    }
    const long peak = PeakResident(first, expected);
    state.counters["file_bytes"] = static_cast<double>(f.bytes);
    state.counters["peak_rss_bytes"] = static_cast<double>(peak);
    state.counters["peak_rss_per_file_byte"] =
        static_cast<double>(peak) / static_cast<double>(f.bytes);
}

void BM_WcLines(benchmark::State& state) {
    Measure(state, {"/usr/bin/wc", "-l", File().host.string()});
}
BENCHMARK(BM_WcLines)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first key of the last section: the whole file is read and indexed.
void BM_GetLastSection(benchmark::State& state) {
    const BenchFile& f = File();
    Measure(state, {QUINTL_INI_EXE, "get", f.host.string(), f.last, "Key0"});
}
BENCHMARK(BM_GetLastSection)->Unit(benchmark::kMillisecond)->UseRealTime();

// Alternating values, so that every run writes the file.
void BM_SetLastSection(benchmark::State& state) {
    const BenchFile& f = File();
    Measure(state, {QUINTL_INI_EXE, "set", f.host.string(), f.last, "Key0", "A"},
            {QUINTL_INI_EXE, "set", f.host.string(), f.last, "Key0", "B"});
}
BENCHMARK(BM_SetLastSection)->Unit(benchmark::kMillisecond)->UseRealTime();

// A word in the values of every tenth key: find prints 10 % of the key lines, beside grep
// counting the same lines.
void BM_GrepCount(benchmark::State& state) {
    Measure(state, {"/usr/bin/grep", "-c", "-i", "key 7 in", File().host.string()});
}
BENCHMARK(BM_GrepCount)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FindValues(benchmark::State& state) {
    Measure(state, {QUINTL_INI_EXE, "find", "--value", "key 7 in", File().host.string()});
}
BENCHMARK(BM_FindValues)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every field of every line searched for a text that is nowhere: find's whole walk.
void BM_FindNothing(benchmark::State& state) {
    Measure(state, {QUINTL_INI_EXE, "find", "no such text", File().host.string()}, {}, 1);
}
BENCHMARK(BM_FindNothing)->Unit(benchmark::kMillisecond)->UseRealTime();

// Two 10 MB files that differ in one value: both read, every section and key compared.
void BM_DiffOneValue(benchmark::State& state) {
    const BenchFile& f = File();
    Measure(state, {QUINTL_INI_EXE, "diff", f.host.string(), f.other.string()}, {}, 1);
}
BENCHMARK(BM_DiffOneValue)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole file as JSON, written as it goes.
void BM_Dump(benchmark::State& state) {
    Measure(state, {QUINTL_INI_EXE, "dump", File().host.string()});
}
BENCHMARK(BM_Dump)->Unit(benchmark::kMillisecond)->UseRealTime();

// A process that answers at once, for the cost of starting one.
void BM_Version(benchmark::State& state) {
    Measure(state, {QUINTL_INI_EXE, "--version"});
}
BENCHMARK(BM_Version)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
