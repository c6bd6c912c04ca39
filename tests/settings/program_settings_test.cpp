/*
 * Checks how settings travel between the globals settings::Settings and settings::RecentPaths and
 * the section [INI Quintell 1.0x] of QUINTL.INI. A test writes that file into a temporary prefix,
 * loads it and looks at the globals, or sets the globals, saves and compares the bytes on disk.
 * The globals outlive a single test, so the fixture resets them before each one. Where a load has
 * to overwrite something, the test plants a stale value first.
 */
#include "settings/program_settings.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "platform/ini/profile.h"
#include "profile/support_paths.h"
#include "support/temp_prefix.h"

namespace {

// Compared with the whole file, so the order of the keys and the CR LF line ends count as much as
// the values.
constexpr const char* kFirstRun =
    "[INI Quintell 1.0x]\r\n"
    "Last Path 1=\r\n"
    "Last Path 2=\r\n"
    "Last Path 3=\r\n"
    "Last Path 4=\r\n"
    "XRes=0\r\n"
    "YRes=0\r\n"
    "XPos=-101\r\n"
    "YPos=-101\r\n"
    "Confirm Exit=1\r\n"
    "Confirm Section Delete=1\r\n"
    "Confirm Entry Delete=1\r\n"
    "Confirm Entry Save=1\r\n"
    "Confirm Discard=1\r\n"
    "Backup Files=1\r\n"
    "Backup Extension=1\r\n"
    "Font Style=1\r\n"
    "AutoLoad Context Help=0\r\n";

class SettingsTest : public ::testing::Test {
  protected:
    // prefix_ is a member and so already exists when this body runs; the support paths are
    // computed with the temporary prefix in place. The reset keeps values loaded by an earlier
    // test in the same process from passing for a result of this one.
    SettingsTest() {
        profile::ComputeSupportPaths();
        settings::Settings = settings::ProgramSettings{};
        for (auto& slot : settings::RecentPaths) {
            slot.Clear();
        }
    }
    std::filesystem::path File() const { return prefix_.WindowsDir() / "QUINTL.INI"; }
    // A file that cannot be read shows up as "<missing>" in a failed comparison instead of ending
    // the test with an exception.
    std::string Disk() const { return prefix_.ReadFile(File()).value_or("<missing>"); }

    // The in-memory counterpart of kFirstRun, less the AutoLoad key, which has no field checked
    // here. EXPECT rather than ASSERT, so that one run reports all fields that differ.
    static void ExpectFirstRunValues() {
        EXPECT_EQ(settings::Settings.XRes, 0);
        EXPECT_EQ(settings::Settings.YRes, 0);
        EXPECT_EQ(settings::Settings.XPos, -101);
        EXPECT_EQ(settings::Settings.YPos, -101);
        EXPECT_EQ(settings::Settings.ConfirmOnExit, 1);
        EXPECT_EQ(settings::Settings.ConfirmOnSectionDelete, 1);
        EXPECT_EQ(settings::Settings.ConfirmOnEntryDelete, 1);
        EXPECT_EQ(settings::Settings.ConfirmOnEntrySave, 1);
        EXPECT_EQ(settings::Settings.ConfirmOnDiscard, 1);
        EXPECT_EQ(settings::Settings.BackupFiles, 1);
        EXPECT_EQ(settings::Settings.BackupExtension, 1);
        EXPECT_EQ(settings::Settings.FontStyle, 1);
        for (const auto& slot : settings::RecentPaths) {
            EXPECT_TRUE(slot.empty());
        }
    }

    TempPrefix prefix_;
};

TEST_F(SettingsTest, FirstRunWritesTheHeaderAndSeventeenKeys) {
    // Fatal on purpose: if the settings path were another one, the test ends here, before anything
    // is written to it.
    ASSERT_EQ(std::string(profile::SettingsPath.c_str()), "C:\\WINDOWS\\QUINTL.INI");
    settings::WriteDefaultSettings();
    EXPECT_EQ(Disk(), kFirstRun);
    settings::LoadSettings();
    ExpectFirstRunValues();
}

// The same key names under [Other] must not be picked up: XPos=5 there still loads as -101. The
// planted 77 and "stale" show that a load puts defaults over old values instead of leaving them,
// and the last check that loading writes nothing to the file.
TEST_F(SettingsTest, AFileWithoutTheSectionReadsAsTheFirstRun) {
    const std::string other = "[Other]\r\nXPos=5\r\nLast Path 1=C:\\X.INI\r\n";
    prefix_.WriteFile(File(), other);
    settings::Settings.XPos = 77;
    settings::RecentPaths[0] = "stale";
    settings::LoadSettings();
    ExpectFirstRunValues();
    EXPECT_EQ(Disk(), other);
}

TEST_F(SettingsTest, SavedValuesReadBackAndTheRestStays) {
    settings::WriteDefaultSettings();
    prefix_.WriteFile(File(), "; mine\r\n" + Disk() + "[Other]\r\nk=1\r\n");
    // Set to 1, unlike the 0 of the first run, so that a save which wrote the default over this
    // key would show in the comparison below.
    platform::ini::WritePrivateProfileString("INI Quintell 1.0x", "AutoLoad Context Help", "1",
                                             profile::SettingsPath.c_str());
    settings::LoadSettings();
    // Only some values change; YRes and the confirmations are saved as they were loaded. The
    // comment line, [Other] and the AutoLoad value have to come through the save untouched.
    settings::Settings.XPos = -20;
    settings::Settings.YPos = 300;
    settings::Settings.XRes = 1024;
    settings::Settings.FontStyle = 3;
    settings::RecentPaths[0] = "C:\\WINDOWS\\WIN.INI";
    settings::RecentPaths[2] = "D:\\APPS\\APP.INI";
    settings::SaveSettings();
    EXPECT_EQ(Disk(),
              "; mine\r\n"
              "[INI Quintell 1.0x]\r\n"
              "Last Path 1=C:\\WINDOWS\\WIN.INI\r\n"
              "Last Path 2=\r\n"
              "Last Path 3=D:\\APPS\\APP.INI\r\n"
              "Last Path 4=\r\n"
              "XRes=1024\r\n"
              "YRes=0\r\n"
              "XPos=-20\r\n"
              "YPos=300\r\n"
              "Confirm Exit=1\r\n"
              "Confirm Section Delete=1\r\n"
              "Confirm Entry Delete=1\r\n"
              "Confirm Entry Save=1\r\n"
              "Confirm Discard=1\r\n"
              "Backup Files=1\r\n"
              "Backup Extension=1\r\n"
              "Font Style=3\r\n"
              "AutoLoad Context Help=1\r\n"
              "[Other]\r\nk=1\r\n");
    // Without this reset the checks below would pass on the values still in memory, even if the
    // load read nothing.
    settings::Settings = settings::ProgramSettings{};
    settings::LoadSettings();
    EXPECT_EQ(settings::Settings.XPos, -20);
    EXPECT_EQ(settings::Settings.YPos, 300);
    EXPECT_EQ(settings::Settings.FontStyle, 3);
    EXPECT_EQ(settings::RecentPaths[0], "C:\\WINDOWS\\WIN.INI");
    EXPECT_TRUE(settings::RecentPaths[1].empty());
    EXPECT_EQ(settings::RecentPaths[2], "D:\\APPS\\APP.INI");
}

// The section starts with a single key. Loading fills the other fields with defaults, and saving
// appends their keys after the one present, so Font Style stays first instead of moving to its
// first-run place. The AutoLoad key is written by WriteDefaultSettings but not by SaveSettings.
TEST_F(SettingsTest, SaveCompletesAFileWithoutTheSectionButNeverAddsAutoLoad) {
    prefix_.WriteFile(File(), "[INI Quintell 1.0x]\r\nFont Style=2\r\n");
    settings::LoadSettings();
    EXPECT_EQ(settings::Settings.FontStyle, 2);
    EXPECT_EQ(settings::Settings.XPos, -101);
    settings::SaveSettings();
    const std::string after = Disk();
    EXPECT_EQ(after.find("AutoLoad"), std::string::npos);
    // rfind with position 0 can match only at the start, so this asks whether the file begins with
    // the text.
    EXPECT_EQ(after.rfind("[INI Quintell 1.0x]\r\nFont Style=2\r\nLast Path 1=\r\n", 0), 0u);
    EXPECT_NE(after.find("XPos=-101\r\n"), std::string::npos);
}

// Numbers wrap to 16 bits: 65435 - 65536 = -101, so YPos reads the same as the signed spelling in
// XPos. Text that is no number ("yes") gives 0, not the default 1. Blanks around a value are
// dropped, for numbers and paths alike, and Font Style=7 is taken as it stands, with no range
// applied on loading.
TEST_F(SettingsTest, HandEditedValues) {
    prefix_.WriteFile(File(),
                      "[INI Quintell 1.0x]\r\nFont Style=7\r\nXPos=-101\r\nYPos=65435\r\n"
                      "Backup Files=yes\r\nBackup Extension= 2 \r\nLast Path 1= c:\\a.ini \r\n");
    settings::LoadSettings();
    EXPECT_EQ(settings::Settings.FontStyle, 7);
    EXPECT_EQ(settings::Settings.XPos, -101);
    EXPECT_EQ(settings::Settings.YPos, -101);
    EXPECT_EQ(settings::Settings.BackupFiles, 0);
    EXPECT_EQ(settings::Settings.BackupExtension, 2);
    EXPECT_EQ(settings::RecentPaths[0], "c:\\a.ini");
}

// Each key reads into its own field and is written from it: a value of its own for each
// tells any two apart.
TEST_F(SettingsTest, EachKeyBelongsToItsOwnField) {
    // The pointer to member lets one loop both check and set a field, next to the key it belongs
    // to.
    struct Field {
        const char* key;
        std::int16_t settings::ProgramSettings::*field;
        std::int16_t read;   // from the file
        std::int16_t saved;  // set before the save
    };
    using P = settings::ProgramSettings;
    // No number occurs twice, in either column. If two keys were swapped on loading or on saving,
    // at least two comparisons would fail. A new setting needs a row here and a line in both file
    // texts below.
    const Field fields[] = {
        {"XRes", &P::XRes, 801, -1},
        {"YRes", &P::YRes, 602, -2},
        {"XPos", &P::XPos, 13, -3},
        {"YPos", &P::YPos, -14, -4},
        {"Confirm Exit", &P::ConfirmOnExit, 21, 31},
        {"Confirm Section Delete", &P::ConfirmOnSectionDelete, 22, 32},
        {"Confirm Entry Delete", &P::ConfirmOnEntryDelete, 23, 33},
        {"Confirm Entry Save", &P::ConfirmOnEntrySave, 24, 34},
        {"Confirm Discard", &P::ConfirmOnDiscard, 28, 38},
        {"Backup Files", &P::BackupFiles, 25, 35},
        {"Backup Extension", &P::BackupExtension, 26, 36},
        {"Font Style", &P::FontStyle, 27, 37},
    };
    // The keys stand in another order than the one a save writes, so they have to be found by name
    // and not by position.
    prefix_.WriteFile(File(),
                      "[INI Quintell 1.0x]\r\n"
                      "Confirm Discard=28\r\n"
                      "Font Style=27\r\n"
                      "Backup Extension=26\r\n"
                      "Backup Files=25\r\n"
                      "Confirm Entry Save=24\r\n"
                      "Confirm Entry Delete=23\r\n"
                      "Confirm Section Delete=22\r\n"
                      "Confirm Exit=21\r\n"
                      "YPos=-14\r\n"
                      "XPos=13\r\n"
                      "YRes=602\r\n"
                      "XRes=801\r\n");
    settings::LoadSettings();
    for (const Field& f : fields) {
        EXPECT_EQ(settings::Settings.*f.field, f.read) << f.key;
        settings::Settings.*f.field = f.saved;
    }
    // Emptied so that the save has to create the section and its keys itself. Otherwise the old
    // order would remain and the exact text below would not match. No AutoLoad line appears in the
    // result.
    prefix_.WriteFile(File(), "");
    settings::SaveSettings();
    EXPECT_EQ(Disk(),
              "[INI Quintell 1.0x]\r\n"
              "Last Path 1=\r\n"
              "Last Path 2=\r\n"
              "Last Path 3=\r\n"
              "Last Path 4=\r\n"
              "XRes=-1\r\n"
              "YRes=-2\r\n"
              "XPos=-3\r\n"
              "YPos=-4\r\n"
              "Confirm Exit=31\r\n"
              "Confirm Section Delete=32\r\n"
              "Confirm Entry Delete=33\r\n"
              "Confirm Entry Save=34\r\n"
              "Confirm Discard=38\r\n"
              "Backup Files=35\r\n"
              "Backup Extension=36\r\n"
              "Font Style=37\r\n");
}

// A path cut to the slot would name another file; a slot holds at most 128 characters.
TEST_F(SettingsTest, RecentPathsAreHeldWholeUpToPathMax) {
    // The fixed parts, "C:\" and ".INI", take 3 + 4 = 7 characters, so kMax - 7 letters give a
    // path of exactly kMax, and kMax - 6 one of kMax + 1. The deep path has 3 + 300 + 9 = 312.
    constexpr std::size_t kMax = platform::dos::kMaxPathLength;
    const std::string deep = "C:\\" + std::string(300, 'D') + "\\DEEP.INI";   // past 128
    const std::string fits = "C:\\" + std::string(kMax - 7, 'A') + ".INI";    // the limit
    const std::string longer = "C:\\" + std::string(kMax - 6, 'A') + ".INI";  // one more
    prefix_.WriteFile(File(), "[INI Quintell 1.0x]\r\nLast Path 1=" + longer +
                                  "\r\nLast Path 2=" + fits + "\r\nLast Path 3=" + deep + "\r\n");
    // Shows that a path which is too long empties its slot, rather than leaving the previous path
    // there.
    settings::RecentPaths[0] = "stale";
    settings::LoadSettings();
    EXPECT_TRUE(settings::RecentPaths[0].empty());  // cut, it would name another file
    EXPECT_EQ(settings::RecentPaths[1].view(), fits);
    EXPECT_EQ(settings::RecentPaths[2].view(), deep);
    // And they go back to the file whole.
    settings::SaveSettings();
    // Cleared so that the path can come back only from the file just saved.
    settings::RecentPaths[2].Clear();
    settings::LoadSettings();
    EXPECT_EQ(settings::RecentPaths[2].view(), deep);
}

}  // namespace
