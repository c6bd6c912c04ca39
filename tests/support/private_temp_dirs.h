#pragma once

#include <filesystem>
#include <optional>
#include <string>

// While it lives, TMPDIR and XDG_RUNTIME_DIR name two directories of its own, <Root()>/tmp
// (open to all as /tmp is) and <Root()>/runtime (mode 0700, as a session's runtime directory
// is), in a new temporary directory: whatever this process and the
// programs it starts leave there (lock files, sockets, Qt's runtime directory) goes with
// them. On destruction both variables are restored and the directory is removed with
// everything in it.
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
