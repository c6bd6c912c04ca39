#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

// A new directory `<what>-XXXXXX` of this test program's, mode 0755 so that a child that has
// dropped to another user reaches what is made in it. It lies in the program's own directory
// `quintell-<pid>-XXXXXX` of TMPDIR (as TMPDIR was at the first call), which
// goes with everything in it when the program ends. A program that aborts leaves its own
// directory behind; the first call of the next test program removes it (a directory is
// another program's while that program lives and holds a lock on it). Empty when none can be
// made.
std::filesystem::path MakeTestTempDir(std::string_view what);

// While it lives, TMPDIR and XDG_RUNTIME_DIR name two directories of its own, <Root()>/tmp
// (open to all as /tmp is) and <Root()>/runtime (mode 0700, as a session's runtime directory
// is), in a new temporary directory: whatever this process and the
// programs it starts leave there (lock files, sockets, Qt's runtime directory) goes with
// them; the directory is one of MakeTestTempDir. On destruction both variables are restored and the
// directory is removed with everything in it.
class PrivateTempDirs {
  public:
    PrivateTempDirs();
    ~PrivateTempDirs();
    PrivateTempDirs(const PrivateTempDirs&) = delete;
    PrivateTempDirs& operator=(const PrivateTempDirs&) = delete;

    const std::filesystem::path& Root() const { return root_; }  // empty when none was made
    std::filesystem::path Temp() const { return root_ / "tmp"; }
    std::filesystem::path Runtime() const { return root_ / "runtime"; }

  private:
    std::filesystem::path root_;
    std::optional<std::string> savedTmp_;
    std::optional<std::string> savedRuntime_;
};
