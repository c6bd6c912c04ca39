/*
 * Checks the Windows version, module path and Windows directory that the platform layer reports.
 * The version follows the QUINTELL_WINVER variable, which a scoped helper sets for one case at a
 * time and then restores; the two path tests run in a temporary prefix.
 */
#include "platform/dos/system_info.h"

#include <cstdlib>
#include <filesystem>
#include <optional>

#include <gtest/gtest.h>

#include "platform/dos/dos_path.h"
#include "support/temp_prefix.h"

namespace {

class WinverVariable {
  public:
    explicit WinverVariable(const char* value) {
        if (const char* old = std::getenv("QUINTELL_WINVER")) {
            // Copied, since setenv and unsetenv may invalidate the pointer getenv returned.
            saved_ = old;
        }
        if (value) {
            ::setenv("QUINTELL_WINVER", value, 1);
        } else {
            ::unsetenv("QUINTELL_WINVER");
        }
    }
    ~WinverVariable() {
        if (saved_) {
            ::setenv("QUINTELL_WINVER", saved_->c_str(), 1);
        } else {
            ::unsetenv("QUINTELL_WINVER");
        }
    }

  private:
    // Empty when the variable was unset, so that it is unset again and not left as an empty
    // string.
    std::optional<std::string> saved_;
};

// A single digit after the point counts tens, so 3.1 equals 3.10: minor 10 is 0x0A, giving 0x0A03.
// Malformed or oversized values such as 3.100 and 256.0 fall back to that same version.
TEST(SystemInfo, VersionHasMajorInTheLowByteAndMinorInTheHighByte) {
    struct Case {
        const char* value;
        unsigned version;
    } cases[] = {
        {nullptr, 0x0A03}, {"3.10", 0x0A03},  {"3.1", 0x0A03},   {"3.0", 0x0003},
        {"3", 0x0003},     {"3.11", 0x0B03},  {"3.95", 0x5F03},  {"2.03", 0x0302},
        {"4.00", 0x0004},  {"", 0x0A03},      {"three", 0x0A03}, {"3.", 0x0A03},
        {"3.100", 0x0A03}, {"256.0", 0x0A03}, {"-3.1", 0x0A03},  {"3.1x", 0x0A03},
    };
    for (const Case& c : cases) {
        WinverVariable env(c.value);
        EXPECT_EQ(platform::dos::GetVersion(), c.version) << (c.value ? c.value : "(unset)");
    }
}

TEST(SystemInfo, ModuleFileNameIsTheExecutableAsADosPath) {
    TempPrefix prefix;
    const std::string module = platform::dos::GetModuleFileName();
    ASSERT_FALSE(module.empty());
    EXPECT_EQ(module.substr(0, 3), "Z:\\");
    EXPECT_EQ(platform::dos::DosToHostPath(module),
              std::filesystem::read_symlink("/proc/self/exe"));
    // The second call must see the missing drive, so the first answer may not be cached.
    std::filesystem::remove(prefix.Prefix() / "dosdevices" / "z:");
    EXPECT_EQ(platform::dos::GetModuleFileName(), "");  // no drive holds it
}

TEST(SystemInfo, WindowsDirectoryIsFixedAndExistsAfterFirstUse) {
    // The prefix starts without its Windows directory, so the call below has to create it.
    TempPrefix prefix(TempPrefix::Options{.windowsDirName = "WINDOWS", .create = false});
    EXPECT_EQ(platform::dos::GetWindowsDirectory(), "C:\\WINDOWS");
    EXPECT_TRUE(std::filesystem::is_directory(prefix.WindowsDir()));
}

}  // namespace
