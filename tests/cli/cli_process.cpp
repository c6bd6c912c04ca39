#include "cli_process.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

std::string Slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

fs::path CliExecutable() {
    return fs::path(QUINTL_INI_EXE);
}

CliRun RunCli(const std::vector<std::string>& args, const CliOptions& options) {
    char pattern[] = "/tmp/quintell-cli-io-XXXXXX";
    const fs::path dir = ::mkdtemp(pattern);
    const fs::path inPath = dir / "in";
    const fs::path outPath = dir / "out";
    const fs::path errPath = dir / "err";
    std::ofstream(inPath, std::ios::binary) << options.input;
    const std::string exe = CliExecutable().string();

    std::vector<std::string> argv{exe};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> cargv;
    for (auto& a : argv) {
        cargv.push_back(a.data());
    }
    cargv.push_back(nullptr);

    const pid_t pid = ::fork();
    if (pid == 0) {
        const int in = ::open(inPath.c_str(), O_RDONLY);
        const fs::path& outTo = options.stdoutPath.empty() ? outPath : fs::path(options.stdoutPath);
        const int out = ::open(outTo.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || err < 0 || ::dup2(in, 0) < 0 || ::dup2(out, 1) < 0 ||
            ::dup2(err, 2) < 0) {
            ::_exit(127);
        }
        for (const auto& name : options.unsetVariables) {
            ::unsetenv(name.c_str());
        }
        if (options.fileSizeLimit) {
            // The output files are already open; the limit binds the tool's writes.
            const rlimit limit{*options.fileSizeLimit, *options.fileSizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        if (options.asNobody && ::geteuid() == 0) {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
                ::_exit(127);
            }
        }
        ::execv(exe.c_str(), cargv.data());
        ::_exit(127);
    }
    CliRun r;
    int status = 0;
    if (pid > 0 && ::waitpid(pid, &status, 0) == pid) {
        if (WIFEXITED(status)) {
            r.exitCode = WEXITSTATUS(status);
        } else if (WIFSIGNALED(status)) {
            r.signal = WTERMSIG(status);
        }
    }
    r.out = Slurp(outPath);
    r.err = Slurp(errPath);
    std::error_code ec;
    fs::remove_all(dir, ec);
    return r;
}
