#pragma once

// Whole processes for the benchmarks that time them: running one (output thrown away, input
// from a file), timing it, its peak resident memory through GNU time, and the floors a figure
// is set against: `cp` and `wc -l` of the same file, measured in the same run.
//
// Peak memory is the child's maximum resident size as GNU time reports it: a child of the
// benchmark inherits the benchmark's own high-water mark through fork and exec, a grandchild
// started by time does not.

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

extern char** environ;

namespace bench {

// Runs the program with standard output to /dev/null and standard input from `input` (or
// /dev/null); false when it could not start or did not exit with `expected`.
inline bool RunChild(const std::vector<std::string>& args, const std::string& input = {},
                     int expected = 0) {
    std::vector<char*> argv;
    for (const auto& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input.empty() ? "/dev/null" : input.c_str(),
                                     O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return false;
    }
    int status = 0;
    return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) &&
           WEXITSTATUS(status) == expected;
}

// The wall time of one run in milliseconds; negative when it failed.
inline double TimedRunMs(const std::vector<std::string>& args, const std::string& input = {},
                         int expected = 0) {
    const auto start = std::chrono::steady_clock::now();
    const bool ok = RunChild(args, input, expected);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    return ok ? took.count() : -1.0;
}

inline double Median(std::vector<double> v) {
    if (v.empty()) {
        return 0;
    }
    std::sort(v.begin(), v.end());
    return v.size() % 2 != 0 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// The peak resident size of one run in bytes, through /usr/bin/time; -1 when unknown.
inline long PeakResident(const std::vector<std::string>& args, const std::filesystem::path& scratch,
                         const std::string& input = {}, int expected = 0) {
    const std::filesystem::path out = scratch / "time.out";
    std::vector<std::string> timed{"/usr/bin/time", "-f", "%M", "-o", out.string()};
    timed.insert(timed.end(), args.begin(), args.end());
    if (!RunChild(timed, input, expected)) {
        return -1;
    }
    // The last line: GNU time writes "Command exited with non-zero status N" before it.
    std::ifstream in(out);
    std::string line;
    long kilobytes = -1;
    while (std::getline(in, line)) {
        if (!line.empty()) {
            kilobytes = std::strtol(line.c_str(), nullptr, 10);
        }
    }
    return kilobytes <= 0 ? -1 : kilobytes * 1024L;
}

// The median of seven runs, measured once per run of the benchmark program and kept under
// `key`: the floor the figures of one file are divided by.
inline double FloorMs(const std::string& key, const std::vector<std::string>& args) {
    static std::map<std::string, double> floors;
    const auto found = floors.find(key);
    if (found != floors.end()) {
        return found->second;
    }
    RunChild(args);  // warms the page cache
    std::vector<double> times;
    for (int i = 0; i < 7; ++i) {
        times.push_back(TimedRunMs(args));
    }
    return floors[key] = Median(times);
}

// The floors: `cp` of the file to a scratch name beside it, and `wc -l` of it.
inline std::vector<std::string> CopyArgs(const std::filesystem::path& file) {
    return {"/bin/cp", file.string(), file.string() + ".copy"};
}
inline std::vector<std::string> LineCountArgs(const std::filesystem::path& file) {
    return {"/usr/bin/wc", "-l", file.string()};
}

// The median of the iterations as "ms", the floor as "<name>_ms" and the ratio as "x_<name>".
inline void ReportAgainstFloor(benchmark::State& state, const std::vector<double>& times,
                               const std::string& floorName, double floorMs) {
    const double median = Median(times);
    state.counters["ms"] = median;
    state.counters[floorName + "_ms"] = floorMs;
    state.counters["x_" + floorName] = floorMs > 0 ? median / floorMs : 0;
}

}  // namespace bench
