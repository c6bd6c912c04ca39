#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A prefix of its own for one test, in a new temporary directory. Sets QUINTELL_PREFIX to it
// and resets the DOS layer; on destruction restores the variable, resets the layer again and
// removes the directory with everything in it (symbolic links are removed, never followed).
//
// Layout (the first-run layout of the program): <Root()>/prefix/drive_c/<windows dir>,
// dosdevices/c: -> ../drive_c, dosdevices/z: -> /. Root() is world-readable so that a child
// process running as an unprivileged user can reach the files.
class TempPrefix {
  public:
    struct Options {
        // "windows" gives a Wine-style prefix; the program still calls it C:\WINDOWS.
        std::string windowsDirName = "WINDOWS";
        // false: only QUINTELL_PREFIX is set and the prefix does not exist yet, so the first
        // use of the DOS layer creates it.
        bool create = true;
    };

    TempPrefix();
    explicit TempPrefix(Options options);
    ~TempPrefix();
    TempPrefix(const TempPrefix&) = delete;
    TempPrefix& operator=(const TempPrefix&) = delete;

    const std::filesystem::path& Root() const { return root_; }      // the temporary dir
    const std::filesystem::path& Prefix() const { return prefix_; }  // QUINTELL_PREFIX
    std::filesystem::path DriveC() const { return prefix_ / "drive_c"; }
    std::filesystem::path WindowsDir() const { return DriveC() / windowsDirName_; }
    // The names the Windows directory holds, sorted: to see that a write left nothing behind.
    std::vector<std::string> WindowsDirEntries() const;

    // Links dosdevices/<letter>: to `target`; without one, to a new directory
    // Root()/drive_<letter>. Returns the target.
    std::filesystem::path AddDrive(char letter, const std::filesystem::path& target = {}) const;

    // Host-path helpers; parent directories are created as needed.
    std::filesystem::path MakeDir(const std::filesystem::path& hostPath) const;
    void WriteFile(const std::filesystem::path& hostPath, std::string_view bytes) const;
    std::optional<std::string> ReadFile(const std::filesystem::path& hostPath) const;

  private:
    std::filesystem::path root_;
    std::filesystem::path prefix_;
    std::string windowsDirName_;
    std::optional<std::string> savedPrefixVar_;
};
