#include "profile/support_paths.h"

#include <gtest/gtest.h>

#include "platform/dos/dos_path.h"
#include "platform/dos/system_info.h"
#include "quintl/app_info.h"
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
    ComputeSupportPaths("C:\\" + std::string(kMax - 11, 'W'), "Z:\\QUINTL.EXE");
    EXPECT_EQ(WinIniPath, "C:\\" + std::string(kMax - 11, 'W') + "\\WIN.INI");  // the limit
    EXPECT_TRUE(SettingsPath.empty());  // one more would be cut into another name
}

// A help path that would not fit, or a program on no drive, leaves the bare file names: what
// the program shows of files it reads where they are installed.
TEST(SupportPaths, HelpPathsWithoutADriveAreTheBareNames) {
    constexpr std::size_t kMax = platform::dos::kMaxPathLength;
    for (const std::string& module : {"Z:\\" + std::string(kMax - 13, 'D') + "\\QUINTL.EXE",
                                      "Z:\\" + std::string(kMax, 'D') + "\\Q.EXE", std::string()}) {
        ComputeSupportPaths("c:\\windows", module);
        EXPECT_EQ(WinIniPath, "C:\\WINDOWS\\WIN.INI");
        EXPECT_EQ(ProgramHelpPath, "QUINTL.HLP") << module;
        EXPECT_EQ(IniHelpPath, "QNTREF.HLP") << module;
    }
}

// The help files are read from the data directory beside the executable's, by the install
// layout's relative path, whatever the drives: here a prefix without Z: holds no drive for
// the executable at all.
TEST(SupportPaths, TheHelpFilesAreReadWhereTheyAreInstalled) {
    TempPrefix prefix;
    fs::remove(prefix.Prefix() / "dosdevices" / "z:");
    ComputeSupportPaths();
    EXPECT_EQ(ProgramHelpPath, "QUINTL.HLP");
    const fs::path data = (fs::read_symlink("/proc/self/exe").parent_path() / QUINTL_DATA_FROM_BIN)
                              .lexically_normal();
    EXPECT_EQ(InstalledHelpFile(ProgramHelpPath.view()), data / "QUINTL.HLP");
    EXPECT_EQ(InstalledHelpFile(IniHelpPath.view()), data / "QNTREF.HLP");
    EXPECT_TRUE(fs::is_regular_file(data / "QUINTL.HLP"));
    EXPECT_TRUE(fs::is_regular_file(data / "QNTREF.HLP"));
    // Any other name is a DOS path like any other.
    EXPECT_EQ(InstalledHelpFile("C:\\QUINTL\\QUINTL.HLP"), std::nullopt);
    EXPECT_EQ(InstalledHelpFile(""), std::nullopt);
}

}  // namespace
