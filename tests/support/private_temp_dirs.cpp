#include "support/private_temp_dirs.h"

#include <sys/stat.h>

#include <cstdlib>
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

}  // namespace

PrivateTempDirs::PrivateTempDirs()
    : savedTmp_(Variable("TMPDIR")), savedRuntime_(Variable("XDG_RUNTIME_DIR")) {
    std::error_code ec;
    const std::string pattern = (fs::temp_directory_path(ec) / "quintell-dirs-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    if (ec || ::mkdtemp(name.data()) == nullptr) {
        return;  // the variables stay as they were
    }
    root_ = name.data();
    fs::create_directory(Temp(), ec);
    fs::create_directory(Runtime(), ec);
    // As /tmp is: a child that has dropped to another user still reaches the files of a
    // TempPrefix made in it. The runtime directory is the user's alone.
    ::chmod(root_.c_str(), 0755);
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
