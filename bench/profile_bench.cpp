// Speed and memory of the profile functions, the key list and the section scanner on
// generated files of about 10 KB, 1 MB and 10 MB (sections of ten keys each, and one large
// section in the middle for the key-name list); the key names of a section of 10,000, 20,000
// and 40,000 keys; and GetSection(1..n) of a file of as many sections, beside the same names
// read in one pass.

#include <malloc.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

#include "generated_ini.h"
#include "platform/dos/prefix.h"
#include "platform/ini/profile.h"
#include "platform/ini/profile_cache.h"
#include "profile/key_list.h"
#include "profile/section_scanner.h"
#include "support/private_temp_dirs.h"

namespace {

namespace fs = std::filesystem;

constexpr std::size_t kSizes[] = {10'000, 1'000'000, 10'000'000};

struct BenchFile {
    std::string dos;  // C:\WINDOWS\BENCHn.INI
    fs::path host;
    std::size_t bytes = 0;
    int sections = 0;    // of ten keys
    int largeKeys = 0;   // keys of [Large]
    std::string middle;  // a section in the middle of the file
    std::string last;    // the last section
};

// One prefix for the whole run, removed at exit.
class BenchPrefix {
  public:
    BenchPrefix() {
        platform::ini::IgnoreFileSizeSignal();
        platform::ini::EnableChangeWatch();  // as the window has it
        root_ = MakeTestTempDir("profile-bench");
        if (root_.empty()) {
            std::perror("no temporary directory");
            std::exit(1);
        }
        ::setenv("QUINTELL_PREFIX", (root_ / "prefix").c_str(), 1);
        platform::dos::ResetDosState();
        windows_ = platform::dos::PrefixPath() / "drive_c" / "WINDOWS";
        fs::create_directories(windows_);
    }
    ~BenchPrefix() {
        std::error_code ec;
        fs::remove_all(root_, ec);
    }
    const fs::path& Windows() const { return windows_; }

  private:
    fs::path root_;
    fs::path windows_;
};

BenchPrefix& Prefix() {
    static BenchPrefix prefix;
    return prefix;
}

std::string Generate(std::size_t target, BenchFile& f) {
    GeneratedIni g = GenerateIni(target);
    f.sections = g.sections;
    f.largeKeys = g.largeKeys;
    f.middle = std::move(g.middle);
    f.last = std::move(g.last);
    return std::move(g.text);
}

const BenchFile& File(std::size_t index) {
    static std::vector<BenchFile> files(std::size(kSizes));
    BenchFile& f = files[index];
    if (f.bytes == 0) {
        const std::string text = Generate(kSizes[index], f);
        const std::string name = "BENCH" + std::to_string(index) + ".INI";
        f.host = Prefix().Windows() / name;
        f.dos = "C:\\WINDOWS\\" + name;
        std::ofstream(f.host, std::ios::binary) << text;
        f.bytes = text.size();
        // Past the moment when a change could still carry the same time stamp, so that the
        // cache may trust the stamps.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return f;
}

std::size_t ResidentBytes() {
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) {
            resident = 0;
        }
        std::fclose(statm);
    }
    return static_cast<std::size_t>(resident) * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

void SetFileCounters(benchmark::State& state, const BenchFile& f) {
    state.counters["file_bytes"] = static_cast<double>(f.bytes);
}

void BM_FirstRead(benchmark::State& state) {
    const BenchFile& f = File(static_cast<std::size_t>(state.range(0)));
    char buffer[256];
    std::size_t rssDelta = 0;
    for (auto _ : state) {
        state.PauseTiming();
        platform::ini::FlushProfileCache();
        ::malloc_trim(0);  // so that the file's memory is new to the process
        const std::size_t before = ResidentBytes();
        state.ResumeTiming();
        platform::ini::GetPrivateProfileString(f.middle.c_str(), "Key5", "", buffer, sizeof buffer,
                                               f.dos.c_str());
        state.PauseTiming();
        rssDelta = std::max(rssDelta, ResidentBytes() - std::min(ResidentBytes(), before));
        state.ResumeTiming();
    }
    SetFileCounters(state, f);
    const double cached =
        static_cast<double>(platform::ini::ProfileCache::Instance().MemoryBytes());
    state.counters["cache_bytes"] = cached;
    state.counters["cache_per_file_byte"] = cached / static_cast<double>(f.bytes);
    state.counters["rss_delta_per_file_byte"] =
        static_cast<double>(rssDelta) / static_cast<double>(f.bytes);
}
BENCHMARK(BM_FirstRead)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_RepeatedRead(benchmark::State& state) {
    const BenchFile& f = File(static_cast<std::size_t>(state.range(0)));
    char buffer[256];
    platform::ini::GetPrivateProfileString(f.middle.c_str(), "Key5", "", buffer, sizeof buffer,
                                           f.dos.c_str());
    for (auto _ : state) {
        benchmark::DoNotOptimize(platform::ini::GetPrivateProfileString(
            f.middle.c_str(), "Key5", "", buffer, sizeof buffer, f.dos.c_str()));
    }
    SetFileCounters(state, f);
}
BENCHMARK(BM_RepeatedRead)->DenseRange(0, 2)->Unit(benchmark::kNanosecond);

void BM_RepeatedReadBareName(benchmark::State& state) {
    const BenchFile& f = File(static_cast<std::size_t>(state.range(0)));
    const std::string bare = f.dos.substr(f.dos.rfind('\\') + 1);
    char buffer[256];
    for (auto _ : state) {
        benchmark::DoNotOptimize(platform::ini::GetPrivateProfileString(
            f.middle.c_str(), "Key5", "", buffer, sizeof buffer, bare.c_str()));
    }
}
BENCHMARK(BM_RepeatedReadBareName)->Arg(2)->Unit(benchmark::kNanosecond);

void BM_WriteValue(benchmark::State& state) {
    const BenchFile& f = File(static_cast<std::size_t>(state.range(0)));
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        if (!platform::ini::WritePrivateProfileString(f.middle.c_str(), "Key5", flip ? "A" : "B",
                                                      f.dos.c_str())) {
            state.SkipWithError("write failed");
            break;
        }
    }
    SetFileCounters(state, f);
}
BENCHMARK(BM_WriteValue)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// A write while another process writes the same file without pause: what one write costs when
// it has to wait for the other's lock.
void BM_WriteWithAnotherWriter(benchmark::State& state) {
    const BenchFile& f = File(static_cast<std::size_t>(state.range(0)));
    const pid_t other = ::fork();
    if (other == 0) {
        for (unsigned i = 0;; ++i) {
            platform::ini::WritePrivateProfileString(f.last.c_str(), "Other",
                                                     (i & 1) != 0 ? "A" : "B", f.dos.c_str());
        }
    }
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        if (!platform::ini::WritePrivateProfileString(f.middle.c_str(), "Key5", flip ? "A" : "B",
                                                      f.dos.c_str())) {
            state.SkipWithError("write failed");
            break;
        }
    }
    ::kill(other, SIGKILL);
    ::waitpid(other, nullptr, 0);
    SetFileCounters(state, f);
}
BENCHMARK(BM_WriteWithAnotherWriter)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_AddKeyToLastSection(benchmark::State& state) {
    const BenchFile& f = File(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        if (!platform::ini::WritePrivateProfileString(f.last.c_str(), "Added", "1",
                                                      f.dos.c_str())) {
            state.SkipWithError("write failed");
            break;
        }
        state.PauseTiming();
        platform::ini::WritePrivateProfileString(f.last.c_str(), "Added", nullptr, f.dos.c_str());
        state.ResumeTiming();
    }
    SetFileCounters(state, f);
}
BENCHMARK(BM_AddKeyToLastSection)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_KeyNamesOnePass(benchmark::State& state) {
    const BenchFile& f = File(static_cast<std::size_t>(state.range(0)));
    std::size_t n = 0;
    for (auto _ : state) {
        n = profile::AllKeyNames(f.dos, "Large").size();
    }
    state.counters["keys"] = static_cast<double>(n);
}
BENCHMARK(BM_KeyNamesOnePass)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

// A file of one section of `count` keys, and one of `count` sections of one key, made on
// first use: "K<count>.INI" and "S<count>.INI".
std::string NameListFile(char kind, int count) {
    static std::vector<std::string> made;
    const std::string name = std::string(1, kind) + std::to_string(count) + ".INI";
    if (std::find(made.begin(), made.end(), name) == made.end()) {
        std::string text = kind == 'K' ? "[Keys]\r\n" : "";
        for (int i = 0; i < count; ++i) {
            text += kind == 'K' ? "Key" + std::to_string(i) + "=v\r\n"
                                : "[Section " + std::to_string(i) + "]\r\nk=v\r\n";
        }
        std::ofstream(Prefix().Windows() / name, std::ios::binary) << text;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        made.push_back(name);
    }
    return "C:\\WINDOWS\\" + name;
}

// The key names of one section of many keys, in one pass.
void BM_KeysOnePass(benchmark::State& state) {
    const std::string dos = NameListFile('K', static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(profile::AllKeyNames(dos, "Keys").size());
    }
}
BENCHMARK(BM_KeysOnePass)->Arg(10'000)->Arg(20'000)->Arg(40'000)->Unit(benchmark::kMillisecond);

// CountSections and GetSection(1..n), as a program lists the sections: one scan to count, and
// each GetSection answered from the headers kept of the engine's copy of the file.
void BM_SectionsOneByOne(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const std::string dos = NameListFile('S', count);
    int listed = 0;
    for (auto _ : state) {
        const int total = profile::CountSections(dos);
        for (listed = 0; listed < total; ++listed) {
            benchmark::DoNotOptimize(profile::GetSection(dos, listed + 1));
        }
    }
    if (listed != count) {
        state.SkipWithError("not every section listed");
    }
    state.counters["sections"] = listed;
}
BENCHMARK(BM_SectionsOneByOne)
    ->Arg(10'000)
    ->Arg(20'000)
    ->Arg(40'000)
    ->Unit(benchmark::kMillisecond);

// The floor of the loop above: the section list in one pass.
void BM_SectionsOnePass(benchmark::State& state) {
    const std::string dos = NameListFile('S', static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(profile::AllSectionHeaders(dos).size());
    }
}
BENCHMARK(BM_SectionsOnePass)->Arg(10'000)->Arg(20'000)->Arg(40'000)->Unit(benchmark::kMillisecond);

void BM_CountAndFirst100Sections(benchmark::State& state) {
    const BenchFile& f = File(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        const int count = profile::CountSections(f.dos);
        for (int i = 1; i <= std::min(count, 100); ++i) {
            benchmark::DoNotOptimize(profile::GetSection(f.dos, i));
        }
    }
    state.counters["sections"] = profile::CountSections(f.dos);
}
BENCHMARK(BM_CountAndFirst100Sections)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

void BM_AllSectionHeaders(benchmark::State& state) {
    const BenchFile& f = File(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(profile::AllSectionHeaders(f.dos));
    }
}
BENCHMARK(BM_AllSectionHeaders)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
