#include "support/private_temp_dirs.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::optional<std::string> Variable(const char* name) {
    if (const char* value = std::getenv(name)) {
        return std::string(value);
    }
    return std::nullopt;
}

void Restore(const char* name, const std::optional<std::string>& value) {
    if (value) {
        ::setenv(name, value->c_str(), 1);
    } else {
        ::unsetenv(name);
    }
}

constexpr std::string_view kRunPrefix = "quintell-";

fs::path MakeDirectory(const fs::path& pattern) {
    std::string name = pattern.string();
    if (::mkdtemp(name.data()) == nullptr) {
        return {};
    }
    return name;
}

// A directory of kRunPrefix that an ended test program left: this user's, the process named
// in it gone, and no lock on it (so that a process of another pid namespace keeps its own).
bool IsLeftOver(const fs::path& dir) {
    const std::string name = dir.filename().string();
    if (name.rfind(kRunPrefix, 0) != 0 || name.size() == kRunPrefix.size() ||
        std::isdigit(static_cast<unsigned char>(name[kRunPrefix.size()])) == 0) {
        return false;
    }
    char* end = nullptr;
    const long pid = std::strtol(name.c_str() + kRunPrefix.size(), &end, 10);
    if (pid <= 0 || *end != '-' || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) {
        return false;
    }
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    struct stat st {};
    const bool unlocked =
        ::fstat(fd, &st) == 0 && st.st_uid == ::geteuid() && ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return unlocked;
}

// The program's own directory: made at the first use, locked while the program lives, removed
// at its end by the process that made it (never by a forked child that exits).
class RunDirectory {
  public:
    RunDirectory() {
        std::error_code ec;
        const fs::path tmp = fs::temp_directory_path(ec);
        if (ec) {
            return;
        }
        for (const fs::directory_entry& entry : fs::directory_iterator(tmp, ec)) {
            if (IsLeftOver(entry.path())) {
                fs::remove_all(entry.path(), ec);
            }
        }
        path_ =
            MakeDirectory(tmp / (std::string(kRunPrefix) + std::to_string(::getpid()) + "-XXXXXX"));
        if (path_.empty()) {
            return;
        }
        ::chmod(path_.c_str(), 0755);
        lock_ = ::open(path_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (lock_ >= 0) {
            ::flock(lock_, LOCK_EX);
        }
    }
    ~RunDirectory() {
        if (!path_.empty() && ::getpid() == owner_) {
            std::error_code ec;
            fs::remove_all(path_, ec);
        }
    }
    RunDirectory(const RunDirectory&) = delete;
    RunDirectory& operator=(const RunDirectory&) = delete;

    const fs::path& Path() const { return path_; }

  private:
    fs::path path_;
    pid_t owner_ = ::getpid();
    int lock_ = -1;  // closed when the process ends
};

}  // namespace

fs::path MakeTestTempDir(std::string_view what) {
    static const RunDirectory run;
    if (run.Path().empty()) {
        return {};
    }
    fs::path dir = MakeDirectory(run.Path() / (std::string(what) + "-XXXXXX"));
    if (!dir.empty()) {
        ::chmod(dir.c_str(), 0755);
    }
    return dir;
}

PrivateTempDirs::PrivateTempDirs()
    : savedTmp_(Variable("TMPDIR")), savedRuntime_(Variable("XDG_RUNTIME_DIR")) {
    root_ = MakeTestTempDir("dirs");
    if (root_.empty()) {
        return;  // the variables stay as they were
    }
    std::error_code ec;
    fs::create_directory(Temp(), ec);
    fs::create_directory(Runtime(), ec);
    // As /tmp is: a child that has dropped to another user still reaches the files of a
    // TempPrefix made in it. The runtime directory is the user's alone.
    ::chmod(Temp().c_str(), 01777);
    ::chmod(Runtime().c_str(), 0700);
    ::setenv("TMPDIR", Temp().c_str(), 1);
    ::setenv("XDG_RUNTIME_DIR", Runtime().c_str(), 1);
}

PrivateTempDirs::~PrivateTempDirs() {
    if (root_.empty()) {
        return;
    }
    Restore("TMPDIR", savedTmp_);
    Restore("XDG_RUNTIME_DIR", savedRuntime_);
    std::error_code ec;
    fs::remove_all(root_, ec);
}
