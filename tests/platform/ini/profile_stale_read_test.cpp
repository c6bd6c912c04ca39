// A read and a write of one DOS path address the same file at every moment, whatever changes on
// the way to it after the first read: links, drives, directories, spellings.

#include <chrono>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <thread>

#include "support/case_name.h"
#include "support/profile_fixture.h"

namespace {

namespace fs = std::filesystem;

// Re-points a symbolic link as `ln -sfn` does: a new link renamed over the old one.
void Repoint(const fs::path& link, const fs::path& target) {
    const fs::path temp = link.parent_path() / (link.filename().native() + ".new");
    fs::create_directory_symlink(target, temp);
    fs::rename(temp, link);
}

struct StaleCase {
    const char* what;
    const char* dosPath;
    // Puts the first file (k=1) where dosPath leads, and a second (k=2) elsewhere.
    std::function<void(const TempPrefix&)> setUp;
    // Makes dosPath lead to the second file; returns that file's host path.
    std::function<fs::path(const TempPrefix&)> change;
};

const StaleCase kStaleCases[] = {
    {"a directory link on the way re-pointed", "P:\\LINK\\F.INI",
     [](const TempPrefix& p) {
         p.WriteFile(p.Root() / "one" / "F.INI", "[s]\r\nk=1\r\n");
         p.WriteFile(p.Root() / "two" / "F.INI", "[s]\r\nk=2\r\n");
         const fs::path drive = p.AddDrive('P');
         fs::create_directory_symlink(p.Root() / "one", drive / "LINK");
     },
     [](const TempPrefix& p) {
         Repoint(p.Root() / "drive_p" / "LINK", p.Root() / "two");
         return p.Root() / "two" / "F.INI";
     }},
    {"a drive link re-pointed", "Q:\\F.INI",
     [](const TempPrefix& p) {
         p.WriteFile(p.Root() / "one" / "F.INI", "[s]\r\nk=1\r\n");
         p.WriteFile(p.Root() / "two" / "F.INI", "[s]\r\nk=2\r\n");
         p.AddDrive('Q', p.Root() / "one");
     },
     [](const TempPrefix& p) {
         Repoint(p.Prefix() / "dosdevices" / "q:", p.Root() / "two");
         return p.Root() / "two" / "F.INI";
     }},
    {"a grandparent renamed and made again", "C:\\WINDOWS\\G\\P\\F.INI",
     [](const TempPrefix& p) {
         p.WriteFile(p.WindowsDir() / "G" / "P" / "F.INI", "[s]\r\nk=1\r\n");
     },
     [](const TempPrefix& p) {
         fs::rename(p.WindowsDir() / "G", p.WindowsDir() / "G.OLD");
         p.WriteFile(p.WindowsDir() / "G" / "P" / "F.INI", "[s]\r\nk=2\r\n");
         return p.WindowsDir() / "G" / "P" / "F.INI";
     }},
    {"the exact spelling appears beside a match in another case", "C:\\WINDOWS\\SUB\\F.INI",
     [](const TempPrefix& p) { p.WriteFile(p.WindowsDir() / "SUB" / "f.ini", "[s]\r\nk=1\r\n"); },
     [](const TempPrefix& p) {
         p.WriteFile(p.WindowsDir() / "SUB" / "F.INI", "[s]\r\nk=2\r\n");
         return p.WindowsDir() / "SUB" / "F.INI";
     }},
    {"the exact spelling of a directory appears", "C:\\WINDOWS\\DIR\\F.INI",
     [](const TempPrefix& p) { p.WriteFile(p.WindowsDir() / "dir" / "F.INI", "[s]\r\nk=1\r\n"); },
     [](const TempPrefix& p) {
         p.WriteFile(p.WindowsDir() / "DIR" / "F.INI", "[s]\r\nk=2\r\n");
         return p.WindowsDir() / "DIR" / "F.INI";
     }},
};

void PrintTo(const StaleCase& c, std::ostream* os) {
    *os << c.what;
}

class ProfileStaleReadTest : public ProfileFileTest,
                             public ::testing::WithParamInterface<StaleCase> {};

TEST_P(ProfileStaleReadTest, AReadFollowsTheFileAWriteWouldChange) {
    const StaleCase& c = GetParam();
    c.setUp(prefix_);
    std::this_thread::sleep_for(std::chrono::milliseconds(120));  // stamps old enough to trust
    EXPECT_EQ(Get("s", "k", "", 256, c.dosPath).text, "1");
    EXPECT_EQ(Get("s", "k", "", 256, c.dosPath).text, "1");  // from memory

    const fs::path now = c.change(prefix_);
    EXPECT_EQ(Get("s", "k", "", 256, c.dosPath).text, "2") << c.what;
    ASSERT_TRUE(platform::ini::WritePrivateProfileString("s", "k", "3", c.dosPath));
    EXPECT_EQ(prefix_.ReadFile(now), "[s]\r\nk=3\r\n");
    EXPECT_EQ(Get("s", "k", "", 256, c.dosPath).text, "3") << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, ProfileStaleReadTest, ::testing::ValuesIn(kStaleCases),
                         NameFromWhat());

}  // namespace
