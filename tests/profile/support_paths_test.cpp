#include "profile/support_paths.h"

#include <gtest/gtest.h>

#include "platform/dos/dos_path.h"
#include "platform/dos/system_info.h"
#include "support/temp_prefix.h"

namespace fs = std::filesystem;
using namespace profile;

namespace {

std::string Upper(std::string text) {
    for (char& c : text) {
        c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
    }
    return text;
}

TEST(SupportPaths, BuiltFromTheWindowsDirectoryAndTheProgramsDirectory) {
    TempPrefix prefix;
    ComputeSupportPaths();
    EXPECT_EQ(WinIniPath, "C:\\WINDOWS\\WIN.INI");
    EXPECT_EQ(SettingsPath, "C:\\WINDOWS\\QUINTL.INI");
    const std::string module = platform::dos::GetModuleFileName();
    const std::string dir = Upper(module.substr(0, module.rfind('\\') + 1));
    EXPECT_EQ(ProgramHelpPath, dir + "QUINTL.HLP");
    EXPECT_EQ(IniHelpPath, dir + "QNTREF.HLP");
    // Upper case, and still the files beside the executable.
    const fs::path exeDir = fs::read_symlink("/proc/self/exe").parent_path();
    EXPECT_EQ(platform::dos::DosToHostPath(ProgramHelpPath.view()), exeDir / "QUINTL.HLP");
    EXPECT_EQ(platform::dos::DosToHostPath(WinIniPath.view()),
              fs::canonical(prefix.WindowsDir()) / "WIN.INI");
}

TEST(SupportPaths, WineStyleWindowsDirectory) {
    TempPrefix prefix(TempPrefix::Options{.windowsDirName = "windows", .create = true});
    ComputeSupportPaths();
    EXPECT_EQ(WinIniPath, "C:\\WINDOWS\\WIN.INI");
    EXPECT_EQ(platform::dos::DosToHostPath(SettingsPath.view()),
              fs::canonical(prefix.WindowsDir()) / "QUINTL.INI");
}

TEST(SupportPaths, AProgramInARootDirectoryGetsASingleBackslash) {
    TempPrefix prefix;
    prefix.AddDrive('p', fs::read_symlink("/proc/self/exe").parent_path());
    ComputeSupportPaths();
    EXPECT_EQ(ProgramHelpPath, "P:\\QUINTL.HLP");
    EXPECT_EQ(IniHelpPath, "P:\\QNTREF.HLP");
}

TEST(SupportPaths, PathsThatWouldNotFitAreLeftEmpty) {
    constexpr std::size_t kMax = platform::dos::kMaxPathLength;
    const std::string deep = "Z:\\" + std::string(200, 'D') + "\\";  // past 128: held whole
    ComputeSupportPaths("C:\\WINDOWS", deep + "QUINTL.EXE");
    EXPECT_EQ(ProgramHelpPath, deep + "QUINTL.HLP");
    const std::string dir = "Z:\\" + std::string(kMax - 14, 'D') + "\\";
    ComputeSupportPaths("C:\\WINDOWS", dir + "QUINTL.EXE");
    EXPECT_EQ(ProgramHelpPath, dir + "QUINTL.HLP");  // exactly the limit
    EXPECT_EQ(IniHelpPath, dir + "QNTREF.HLP");
    ComputeSupportPaths("C:\\WINDOWS", "Z:\\" + std::string(kMax - 13, 'D') + "\\QUINTL.EXE");
    EXPECT_TRUE(ProgramHelpPath.empty());  // one more would be cut into another name
    EXPECT_TRUE(IniHelpPath.empty());
    ComputeSupportPaths("C:\\WINDOWS", "Z:\\" + std::string(kMax, 'D') + "\\Q.EXE");
    EXPECT_TRUE(ProgramHelpPath.empty());
    ComputeSupportPaths("c:\\windows", "");  // the program lies on no drive
    EXPECT_EQ(WinIniPath, "C:\\WINDOWS\\WIN.INI");
    EXPECT_TRUE(ProgramHelpPath.empty());
    EXPECT_TRUE(IniHelpPath.empty());
}

}  // namespace
