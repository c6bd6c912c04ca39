#include "settings/unsaved_value.h"

#include <gtest/gtest.h>

#include "platform/ini/profile.h"
#include "profile/support_paths.h"
#include "settings/program_settings.h"
#include "support/temp_prefix.h"

namespace {

class UnsavedValueTest : public ::testing::Test {
  protected:
    UnsavedValueTest() { profile::ComputeSupportPaths(); }
    std::string Disk() const {
        return prefix_.ReadFile(prefix_.WindowsDir() / "QUINTL.INI").value_or("<missing>");
    }
    TempPrefix prefix_;
};

// Kept beside the settings, read back exactly (blanks and quotes at its ends included), and
// offered once; the settings themselves stay as they were.
TEST_F(UnsavedValueTest, IsKeptExactlyAndTakenOnce) {
    settings::WriteDefaultSettings();
    const std::string before = Disk();
    for (const std::string value : {"winfile.exe", "  two blanks ", "\"quoted\"", ""}) {
        SCOPED_TRACE(value);
        const settings::UnsavedValue unsaved{"C:\\WINDOWS\\CONTROL.INI", "boot", "shell", value};
        ASSERT_TRUE(settings::KeepUnsavedValue(unsaved));
        platform::ini::FlushProfileCache();
        EXPECT_EQ(settings::TakeUnsavedValue(), unsaved);
        EXPECT_EQ(settings::TakeUnsavedValue(), std::nullopt);
        EXPECT_EQ(Disk(), before);
    }
}

TEST_F(UnsavedValueTest, ASecondReplacesTheFirst) {
    ASSERT_TRUE(settings::KeepUnsavedValue({"C:\\A.INI", "s", "k", "1"}));
    ASSERT_TRUE(settings::KeepUnsavedValue({"C:\\B.INI", "t", "j", "2"}));
    EXPECT_EQ(settings::TakeUnsavedValue(), (settings::UnsavedValue{"C:\\B.INI", "t", "j", "2"}));
}

// A remnant edited by hand that names no whole entry is dropped without an offer.
TEST_F(UnsavedValueTest, APartialRemnantIsDropped) {
    prefix_.WriteFile(prefix_.WindowsDir() / "QUINTL.INI", "[Unsaved Value]\r\nKey=shell\r\n");
    EXPECT_EQ(settings::TakeUnsavedValue(), std::nullopt);
    EXPECT_EQ(Disk().find("Unsaved"), std::string::npos);
}

}  // namespace
