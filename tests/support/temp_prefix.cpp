/*
 * Builds a throwaway prefix in a temporary directory and makes it the process's prefix through an
 * environment variable for as long as the object lives. The constructor lays out the directories
 * and drive links, sets the variable and resets the DOS state; the destructor restores the
 * variable, resets again and deletes the tree. Variable and DOS state belong to the whole process,
 * so objects whose lives overlap must end in reverse order.
 */
#include "support/temp_prefix.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/dos/prefix.h"
#include "support/private_temp_dirs.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kPrefixVariable = "QUINTELL_PREFIX";

// Reachable by a child running as an unprivileged user.
fs::path MakeTempRoot() {
    fs::path root = MakeTestTempDir("test");
    if (root.empty()) {
        ADD_FAILURE() << "cannot make a temporary directory";
    }
    return root;
}

}  // namespace

TempPrefix::TempPrefix() : TempPrefix(Options{}) {}

TempPrefix::TempPrefix(Options options)
    : root_(MakeTempRoot()),
      prefix_(root_ / "prefix"),
      windowsDirName_(std::move(options.windowsDirName)) {
    // Copied at once, because the setenv below may invalidate getenv's pointer. With no variable
    // nothing is saved, and the destructor unsets it instead of leaving it empty.
    if (const char* saved = std::getenv(kPrefixVariable)) {
        savedPrefixVar_ = saved;
    }
    if (options.create) {
        std::error_code ec;
        fs::create_directories(WindowsDir(), ec);
        fs::create_directories(prefix_ / "dosdevices", ec);
        // The relative target is resolved from dosdevices, so c: leads to drive_c beside it; z: is
        // the host's root directory.
        fs::create_directory_symlink("../drive_c", prefix_ / "dosdevices" / "c:", ec);
        fs::create_directory_symlink("/", prefix_ / "dosdevices" / "z:", ec);
        EXPECT_FALSE(ec) << "cannot lay out the prefix: " << ec.message();
    }
    ::setenv(kPrefixVariable, prefix_.c_str(), 1);
    // Comes after the change of the variable, as in the destructor, so that state worked out from
    // here on belongs to the prefix now named.
    platform::dos::ResetDosState();
}

TempPrefix::~TempPrefix() {
    if (savedPrefixVar_) {
        ::setenv(kPrefixVariable, savedPrefixVar_->c_str(), 1);
    } else {
        ::unsetenv(kPrefixVariable);
    }
    platform::dos::ResetDosState();
    if (root_.empty()) {
        return;
    }
    // Tests take permissions away; give them back so that everything can be removed.
    std::error_code ec;
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ec);
    // Each directory gets its permissions back before the iterator steps into it, so even one of
    // mode 000 can be opened. Files need none, since removing them takes write permission on their
    // directory only.
    for (fs::recursive_directory_iterator it(root_, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code ignored;
        // Changing permissions follows links: without this test the z: link would lead to a change
        // on the host's root directory.
        if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
            fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
        }
    }
    fs::remove_all(root_, ec);  // removes symbolic links, never what they point to
}

fs::path TempPrefix::AddDrive(char letter, const fs::path& target) const {
    fs::path dir = target;
    std::error_code ec;
    if (dir.empty()) {
        // Setting bit 0x20 lowers an ASCII letter: 'D' (0x44) becomes 'd' (0x64), and 'd' stays.
        // AddDrive('D', {}) thus makes drive_d and links d: to it. The letter is not checked.
        const char lower = static_cast<char>(letter | 0x20);
        dir = root_ / (std::string("drive_") + lower);
        fs::create_directories(dir, ec);
    }
    const char lower = static_cast<char>(letter | 0x20);
    // The braces make a string of two characters, "d:". A link that already exists is an error, so
    // a letter can be added only once.
    fs::create_directory_symlink(dir, prefix_ / "dosdevices" / std::string{lower, ':'}, ec);
    EXPECT_FALSE(ec) << "cannot link drive " << letter << ": " << ec.message();
    return dir;
}

fs::path TempPrefix::MakeDir(const fs::path& hostPath) const {
    std::error_code ec;
    fs::create_directories(hostPath, ec);
    EXPECT_FALSE(ec) << "cannot make " << hostPath << ": " << ec.message();
    return hostPath;
}

void TempPrefix::WriteFile(const fs::path& hostPath, std::string_view bytes) const {
    std::error_code ec;
    // The error is not looked at here: without the directory the open below fails, and the check
    // on the stream reports it.
    fs::create_directories(hostPath.parent_path(), ec);
    std::ofstream out(hostPath, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    EXPECT_TRUE(out.good()) << "cannot write " << hostPath;
}

std::optional<std::string> TempPrefix::ReadFile(const fs::path& hostPath) const {
    std::ifstream in(hostPath, std::ios::binary);
    // A file that cannot be opened gives nullopt, an empty one an empty string.
    if (!in) {
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> TempPrefix::WindowsDirEntries() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(WindowsDir())) {
        names.push_back(e.path().filename().string());
    }
    // Directory order is unspecified; sorting lets tests compare the list with a fixed one.
    std::sort(names.begin(), names.end());
    return names;
}
