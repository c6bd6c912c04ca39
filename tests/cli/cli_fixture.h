#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "cli_process.h"
#include "support/temp_prefix.h"

// A prefix of its own (QUINTELL_PREFIX points at it, and the child inherits it) and files in
// its Windows directory, which the tool reaches by their bare names.
class CliTest : public ::testing::Test {
  protected:
    std::filesystem::path Host(std::string_view name) const { return prefix_.WindowsDir() / name; }
    void Put(std::string_view name, std::string_view bytes) const {
        prefix_.WriteFile(Host(name), bytes);
    }
    std::string Disk(std::string_view name) const {
        return prefix_.ReadFile(Host(name)).value_or("<missing>");
    }
    ino_t Inode(std::string_view name) const {
        struct stat st {};
        return ::stat(Host(name).c_str(), &st) == 0 ? st.st_ino : 0;
    }
    // The names in the Windows directory, to see that a refused write left nothing behind.
    std::vector<std::string> Entries() const { return prefix_.WindowsDirEntries(); }

    TempPrefix prefix_;
};

// The text with every "\n" replaced by `eol`.
inline std::string WithEol(std::string_view text, std::string_view eol) {
    std::string out;
    for (const char c : text) {
        if (c == '\n') {
            out += eol;
        } else {
            out += c;
        }
    }
    return out;
}
