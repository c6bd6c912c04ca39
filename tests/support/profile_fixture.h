#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ini/profile.h"
#include "support/temp_prefix.h"

// The writes the tables of write cases run, each as the profile functions are called for it.
enum class WriteOp { kSet, kDeleteKey, kDeleteSection, kNewSection };

inline bool RunWrite(WriteOp op, const char* section, const char* key, const char* value,
                     const std::string& file) {
    switch (op) {
        case WriteOp::kSet:
            return platform::ini::WritePrivateProfileString(section, key, value, file.c_str());
        case WriteOp::kDeleteKey:
            return platform::ini::WritePrivateProfileString(section, key, nullptr, file.c_str());
        case WriteOp::kDeleteSection:
            return platform::ini::WritePrivateProfileString(section, nullptr, nullptr,
                                                            file.c_str());
        case WriteOp::kNewSection:
            return platform::ini::WritePrivateProfileStringThenDelete(section, key, value,
                                                                      file.c_str());
    }
    return false;
}

// The names of the section's key-name list as the profile functions give it with room for all
// of it (GetPrivateProfileString with no key): each name and a zero, up to the empty name.
inline std::vector<std::string> KeyListNames(const std::string& file, const std::string& section) {
    std::vector<char> list(std::size_t{8} << 20);
    const int count = platform::ini::GetPrivateProfileString(
        section.c_str(), nullptr, "", list.data(), static_cast<int>(list.size()), file.c_str());
    std::vector<std::string> names;
    for (std::size_t pos = 0; pos < static_cast<std::size_t>(count) && list[pos] != '\0';) {
        names.emplace_back(list.data() + pos);
        pos += names.back().size() + 1;
    }
    return names;
}

// A prefix of its own, and files in its Windows directory addressed as C:\WINDOWS\<name>. The
// reads run with the change watch on, as the window's do.
class ProfileFileTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { platform::ini::EnableChangeWatch(); }
    static std::string Dos(std::string_view name) { return "C:\\WINDOWS\\" + std::string(name); }
    std::filesystem::path Host(std::string_view name) const { return prefix_.WindowsDir() / name; }
    void Put(std::string_view name, std::string_view bytes) const {
        prefix_.WriteFile(Host(name), bytes);
    }
    std::string Disk(std::string_view name) const {
        return prefix_.ReadFile(Host(name)).value_or("<missing>");
    }

    struct Read {
        std::string text;  // up to the first zero byte
        int result = 0;
        std::string raw;  // the first `result` + 1 bytes of the buffer
    };
    static Read Get(const char* section, const char* key, const char* def, int size,
                    const std::string& file) {
        std::vector<char> buffer(static_cast<std::size_t>(size) + 16, '\xEE');
        Read r;
        r.result = platform::ini::GetPrivateProfileString(section, key, def, buffer.data(), size,
                                                          file.c_str());
        EXPECT_GE(r.result, 0);
        EXPECT_LT(r.result, size);
        for (std::size_t i = static_cast<std::size_t>(size); i < buffer.size(); ++i) {
            EXPECT_EQ(buffer[i], '\xEE') << "written past the buffer at " << i;
        }
        r.text = buffer.data();
        r.raw.assign(buffer.data(), static_cast<std::size_t>(r.result) + 1);
        if (key == nullptr && r.result == size - 2) {
            EXPECT_EQ(buffer[static_cast<std::size_t>(size) - 1], '\0')
                << "a cut list ends in two zeros";
        }
        return r;
    }

    // The names in the host directory of the Windows directory (to see that no temporary file
    // was left behind).
    std::vector<std::string> WindowsDirEntries() const { return prefix_.WindowsDirEntries(); }

    TempPrefix prefix_;
};
