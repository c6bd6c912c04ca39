// The command-line tool as a user runs it, whole processes, each figure beside its floor in
// the same run: `get` and `set` of the last section of generated files of 1, 11 and 64 MB
// beside `wc -l` and `cp` of the same file, with the peak memory as a ratio to the file's size
// (less the baseline of a process that only starts); a batch (`apply`) of many edits beside
// one `set` of the same file; and a `set` of a 10-byte file beside 0, 10,000 and 100,000
// other files in its directory, named as on disk and in another case. Every figure is the
// median of its iterations ("ms"); "x_cp", "x_wc" and "x_set" divide it by its floor.

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "generated_ini.h"
#include "process_runs.h"
#include "support/private_temp_dirs.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kMB = 1'000'000;

// The temporary directory of the run (in TMPDIR, removed at the end), and the tool's prefix in
// it.
const fs::path& Root() {
    static const fs::path root = [] {
        fs::path made = MakeTestTempDir("cli-bench");
        if (made.empty()) {
            std::perror("no temporary directory");
            std::exit(1);
        }
        ::setenv("QUINTELL_PREFIX", (made / "prefix").c_str(), 1);
        return made;
    }();
    return root;
}

struct BenchFile {
    fs::path host;
    std::string last;  // the last section
    int sections = 0;  // of ten keys
    std::size_t bytes = 0;
};

// The generated file of `megabytes` MB, made on first use.
const BenchFile& File(int megabytes) {
    static std::map<int, BenchFile> files;
    BenchFile& f = files[megabytes];
    if (f.bytes == 0) {
        fs::create_directories(Root() / "files");
        f.host = Root() / "files" / ("BENCH" + std::to_string(megabytes) + ".INI");
        const GeneratedIni g = GenerateIni(static_cast<std::size_t>(megabytes) * kMB);
        std::ofstream(f.host, std::ios::binary) << g.text;
        f.bytes = g.text.size();
        f.last = g.last;
        f.sections = g.sections;
        // Past the moment when a change could still carry the same time stamp.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return f;
}

std::vector<std::string> SetArgs(const BenchFile& f, const char* value) {
    return {QUINTL_INI_EXE, "set", f.host.string(), f.last, "Key0", value};
}

// The peak of a process that starts and answers at once.
long BaselinePeak() {
    static const long peak = bench::PeakResident({QUINTL_INI_EXE, "--version"}, Root());
    return peak;
}

void ReportPeak(benchmark::State& state, long peak, std::size_t bytes) {
    const auto file = static_cast<double>(bytes);
    state.counters["file_MB"] = file / 1e6;
    state.counters["peak_MB"] = static_cast<double>(peak) / 1e6;
    state.counters["peak_per_file"] = static_cast<double>(peak) / file;
    state.counters["peak_over_base_per_file"] = static_cast<double>(peak - BaselinePeak()) / file;
}

// Runs `first` and `second` in turn (so that a set always changes the file) and gives the
// time of each run; empty after a failure, which it reports.
std::vector<double> RunAlternating(benchmark::State& state, const std::vector<std::string>& first,
                                   const std::vector<std::string>& second = {},
                                   const std::string& firstInput = {},
                                   const std::string& secondInput = {}, int expected = 0) {
    std::vector<double> times;
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        const bool useFirst = flip || second.empty();
        const double ms = bench::TimedRunMs(useFirst ? first : second,
                                            useFirst ? firstInput : secondInput, expected);
        if (ms < 0) {
            state.SkipWithError("the child failed");
            return {};
        }
        state.SetIterationTime(ms / 1e3);
        times.push_back(ms);
    }
    return times;
}

void BM_Cp(benchmark::State& state) {
    const BenchFile& f = File(static_cast<int>(state.range(0)));
    const auto times = RunAlternating(state, bench::CopyArgs(f.host));
    if (!times.empty()) {
        bench::ReportAgainstFloor(state, times, "cp",
                                  bench::FloorMs("cp" + f.host.string(), bench::CopyArgs(f.host)));
        ReportPeak(state, bench::PeakResident(bench::CopyArgs(f.host), Root()), f.bytes);
    }
}
BENCHMARK(BM_Cp)->Arg(1)->Arg(11)->Arg(64)->Unit(benchmark::kMillisecond)->UseManualTime();

// The first key of the last section: the whole file is read and indexed.
void BM_Get(benchmark::State& state) {
    const BenchFile& f = File(static_cast<int>(state.range(0)));
    const std::vector<std::string> get{QUINTL_INI_EXE, "get", f.host.string(), f.last, "Key0"};
    const auto times = RunAlternating(state, get);
    if (!times.empty()) {
        bench::ReportAgainstFloor(
            state, times, "wc",
            bench::FloorMs("wc" + f.host.string(), bench::LineCountArgs(f.host)));
        ReportPeak(state, bench::PeakResident(get, Root()), f.bytes);
    }
}
BENCHMARK(BM_Get)->Arg(1)->Arg(11)->Arg(64)->Unit(benchmark::kMillisecond)->UseManualTime();

// Alternating values, so that every run writes the file.
// Each set is preceded by a `cp` of the same file, and "x_cp" divides the median of the sets by
// that of those copies: both met the same load of the machine. "x_cp_floor" divides it by the
// floor of BM_Cp, measured once.
void BM_Set(benchmark::State& state) {
    const BenchFile& f = File(static_cast<int>(state.range(0)));
    std::vector<double> times;
    std::vector<double> copies;
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        copies.push_back(bench::TimedRunMs(bench::CopyArgs(f.host)));
        const double ms = bench::TimedRunMs(SetArgs(f, flip ? "A" : "B"));
        if (ms < 0 || copies.back() < 0) {
            state.SkipWithError("the child failed");
            return;
        }
        state.SetIterationTime(ms / 1e3);
        times.push_back(ms);
    }
    bench::ReportAgainstFloor(state, times, "cp", bench::Median(copies));
    state.counters["x_cp_floor"] =
        bench::Median(times) / bench::FloorMs("cp" + f.host.string(), bench::CopyArgs(f.host));
    ReportPeak(state, bench::PeakResident(SetArgs(f, "C"), Root()), f.bytes);
}
// Long enough for a median of a few runs of the 64 MB set.
BENCHMARK(BM_Set)
    ->Arg(1)
    ->Arg(11)
    ->Arg(64)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(2.0);

// The median of one set of the file, measured once per run: the floor of a batch.
double SetFloorMs(const BenchFile& f) {
    static std::map<std::string, double> floors;
    auto found = floors.find(f.host.string());
    if (found == floors.end()) {
        std::vector<double> times;
        for (int i = 0; i < 7; ++i) {
            times.push_back(bench::TimedRunMs(SetArgs(f, i % 2 != 0 ? "A" : "B")));
        }
        found = floors.emplace(f.host.string(), bench::Median(times)).first;
    }
    return found->second;
}

// A batch of `edits` set lines spread over the file, every key a different one, all with
// `value`; written once and kept.
std::string BatchFile(const BenchFile& f, int edits, const std::string& value) {
    const fs::path path =
        Root() / ("batch-" + f.host.filename().string() + "-" + std::to_string(edits) + value);
    if (!fs::exists(path)) {
        std::ofstream out(path, std::ios::binary);
        for (int i = 0; i < edits; ++i) {
            const int section = static_cast<int>((static_cast<long>(i) * 7919) % f.sections);
            const int key = (i / f.sections) % 10;
            out << "set\tSection " << section << "\tKey" << key << "\t" << value << "\n";
        }
    }
    return path.string();
}

// A batch of `edits` edits spread over the file: every fortieth deletes a section, every fourth
// a key, the others set a new key; written once and kept. The edits stay apart, as a batch
// made in one pass needs: the deleted sections (every tenth, ending in 9) get no other edit,
// and the deleted keys (Key1 to Key8) are neither set nor the last line of their section.
std::string MixedBatchFile(const BenchFile& f, int edits, const std::string& value) {
    const fs::path path =
        Root() / ("mixed-" + f.host.filename().string() + "-" + std::to_string(edits) + value);
    if (!fs::exists(path)) {
        std::ofstream out(path, std::ios::binary);
        for (int i = 0; i < edits; ++i) {
            const long spread = static_cast<long>(i) * 7919;
            int section = static_cast<int>(spread % f.sections);
            section -= section % 10 == 9 ? 1 : 0;
            if (i % 40 == 3) {
                const int deleted = static_cast<int>(spread % (f.sections / 10)) * 10 + 9;
                out << "del\tSection " << deleted << "\n";
            } else if (i % 4 == 1) {
                out << "del\tSection " << section << "\tKey" << 1 + i % 8 << "\n";
            } else {
                out << "set\tSection " << section << "\tNew" << i << "\t" << value << "\n";
            }
        }
    }
    return path.string();
}

// A copy of `from` on the disk, as a file a user edits is: a copy still only in memory costs
// less to replace, since the blocks it would free were never allocated.
void CopyToDisk(const fs::path& from, const fs::path& to) {
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    const int fd = ::open(to.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// A batch of range(1) edits on the file of range(0) MB, beside one set of the same file.
// range(2) 1 mixes deletes in (MixedBatchFile); each run then starts from a copy of the
// generated file made before it is timed, so that every run deletes what its batch names.
// Each batch is preceded by a set of the same file in the same state (a fresh copy too where the
// batch gets one), and "x_set" divides the median of the batches by that of those sets: both
// met the same load of the machine. "x_set_floor" divides it by the median of seven sets of the
// generated file measured once.
void BM_ApplyBatch(benchmark::State& state) {
    const BenchFile& f = File(static_cast<int>(state.range(0)));
    const int edits = static_cast<int>(state.range(1));
    const bool mixed = state.range(2) != 0;
    const fs::path copy = Root() / "files" / ("MIXED" + f.host.filename().string());
    const std::string batches[] = {
        mixed ? MixedBatchFile(f, edits, "batch A") : BatchFile(f, edits, "batch A"),
        mixed ? MixedBatchFile(f, edits, "batch A") : BatchFile(f, edits, "batch B")};
    const std::string target = mixed ? copy.string() : f.host.string();
    std::vector<double> times;
    std::vector<double> sets;
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        if (mixed) {
            CopyToDisk(f.host, copy);
        }
        // A value the copy never holds, so that its set writes too.
        const char* value = mixed ? "in a copy" : flip ? "A" : "B";
        sets.push_back(bench::TimedRunMs({QUINTL_INI_EXE, "set", target, f.last, "Key0", value}));
        if (mixed) {
            CopyToDisk(f.host, copy);
        }
        const double ms =
            bench::TimedRunMs({QUINTL_INI_EXE, "apply", target}, batches[flip ? 0 : 1]);
        if (ms < 0 || sets.back() < 0) {
            state.SkipWithError("the child failed");
            return;
        }
        state.SetIterationTime(ms / 1e3);
        times.push_back(ms);
    }
    bench::ReportAgainstFloor(state, times, "set", bench::Median(sets));
    state.counters["x_set_floor"] = bench::Median(times) / SetFloorMs(f);
    state.counters["edits"] = edits;
    state.counters["ms_per_edit"] = bench::Median(times) / edits;
}
BENCHMARK(BM_ApplyBatch)
    ->ArgNames({"MB", "edits", "deletes"})
    ->Args({1, 1000, 0})
    ->Args({1, 10'000, 0})
    ->Args({11, 1000, 0})
    ->Args({11, 10'000, 0})
    ->Args({64, 10'000, 0})
    ->Args({1, 10'000, 1})
    ->Args({11, 10'000, 1})
    ->Args({64, 10'000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(9);

// A directory of `neighbours` empty files and one 10-byte file, TINY.INI, made on first use.
fs::path TinyFileBeside(int neighbours) {
    static std::map<int, fs::path> dirs;
    fs::path& dir = dirs[neighbours];
    if (dir.empty()) {
        dir = Root() / ("beside" + std::to_string(neighbours));
        fs::create_directories(dir);
        for (int i = 0; i < neighbours; ++i) {
            std::ofstream(dir / ("N" + std::to_string(i) + ".INI"));
        }
        std::ofstream(dir / "TINY.INI", std::ios::binary) << "[a]\r\nb=1\r\n";
    }
    return dir / "TINY.INI";
}

// A set of the 10-byte file among range(0) other files; range(1) 1 names it in lower case.
void BM_SetTinyFile(benchmark::State& state) {
    const fs::path tiny = TinyFileBeside(static_cast<int>(state.range(0)));
    const fs::path named = state.range(1) != 0 ? tiny.parent_path() / "tiny.ini" : tiny;
    const auto set = [&named](const char* value) {
        return std::vector<std::string>{QUINTL_INI_EXE, "set", named.string(), "a", "b", value};
    };
    const auto times = RunAlternating(state, set("1"), set("2"));
    if (!times.empty()) {
        bench::ReportAgainstFloor(state, times, "cp",
                                  bench::FloorMs("cp" + tiny.string(), bench::CopyArgs(tiny)));
        state.counters["neighbours"] = static_cast<double>(state.range(0));
    }
}
BENCHMARK(BM_SetTinyFile)
    ->ArgNames({"neighbours", "other_case"})
    ->Args({0, 0})
    ->Args({10'000, 0})
    ->Args({100'000, 0})
    ->Args({0, 1})
    ->Args({100'000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// The 11 MB file with one value changed near its end, made on first use.
const fs::path& OtherFile() {
    static const fs::path other = [] {
        const BenchFile& f = File(11);
        std::ifstream in(f.host, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        const std::string last = "Key9=Value of key 9 in section " + std::to_string(f.sections - 1);
        text.replace(text.rfind(last), last.size(), "Key9=changed");
        const fs::path path = Root() / "files" / "OTHER11.INI";
        std::ofstream(path, std::ios::binary) << text;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return path;
    }();
    return other;
}

// Searches and the whole file written out, on the 11 MB file, beside `grep -c` counting the
// same lines (a word in the values of every tenth key); `expected` is the run's exit code.
void MeasureAgainstGrep(benchmark::State& state, const std::vector<std::string>& args,
                        int expected = 0) {
    const BenchFile& f = File(11);
    const auto times = RunAlternating(state, args, {}, {}, {}, expected);
    if (!times.empty()) {
        bench::ReportAgainstFloor(
            state, times, "grep",
            bench::FloorMs("grep" + f.host.string(),
                           {"/usr/bin/grep", "-c", "-i", "key 7 in", f.host.string()}));
        ReportPeak(state, bench::PeakResident(args, Root(), {}, expected), f.bytes);
    }
}

void BM_FindValues(benchmark::State& state) {
    MeasureAgainstGrep(state,
                       {QUINTL_INI_EXE, "find", "--value", "key 7 in", File(11).host.string()});
}
BENCHMARK(BM_FindValues)->Unit(benchmark::kMillisecond)->UseManualTime();

// Every field of every line searched for a text that is nowhere: find's whole walk.
void BM_FindNothing(benchmark::State& state) {
    MeasureAgainstGrep(state, {QUINTL_INI_EXE, "find", "no such text", File(11).host.string()}, 1);
}
BENCHMARK(BM_FindNothing)->Unit(benchmark::kMillisecond)->UseManualTime();

// Two 11 MB files that differ in one value: both read, every section and key compared.
void BM_DiffOneValue(benchmark::State& state) {
    MeasureAgainstGrep(state,
                       {QUINTL_INI_EXE, "diff", File(11).host.string(), OtherFile().string()}, 1);
}
BENCHMARK(BM_DiffOneValue)->Unit(benchmark::kMillisecond)->UseManualTime();

// The whole file as JSON, written as it goes.
void BM_Dump(benchmark::State& state) {
    MeasureAgainstGrep(state, {QUINTL_INI_EXE, "dump", File(11).host.string()});
}
BENCHMARK(BM_Dump)->Unit(benchmark::kMillisecond)->UseManualTime();

// A process that answers at once, for the cost of starting one.
void BM_Version(benchmark::State& state) {
    const auto times = RunAlternating(state, {QUINTL_INI_EXE, "--version"});
    if (!times.empty()) {
        state.counters["ms"] = bench::Median(times);
        state.counters["peak_MB"] = static_cast<double>(BaselinePeak()) / 1e6;
    }
}
BENCHMARK(BM_Version)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ignored;
    fs::remove_all(Root(), ignored);
    return 0;
}
