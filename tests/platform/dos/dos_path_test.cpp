/*
 * Checks the translation between DOS paths and host paths, and the prefix directory it rests on. A
 * DOS path is first completed from the current directory and its dots are applied; then its
 * components are matched one after another against the entries on disk, exactly or without case.
 * The way back picks the drive whose root holds the host path. Further tests cover the pure text
 * functions that classify and split paths, and the creation and location of the prefix. The
 * expected host paths are built on the resolved root of C:, since the lookup returns resolved
 * paths.
 */
#include "platform/dos/dos_path.h"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "platform/dos/dos_fs.h"
#include "platform/dos/prefix.h"
#include "platform/dos/system_info.h"
#include "support/temp_prefix.h"

namespace fs = std::filesystem;

namespace {

class DosPathTest : public ::testing::Test {
  protected:
    TempPrefix prefix_;
    // Resolving the links matters: if the temporary directory is itself reached through a link,
    // the plain path would differ from the mapped one as text. The drive directory must exist when
    // this is called.
    fs::path C() const { return fs::canonical(prefix_.DriveC()); }
};

TEST_F(DosPathTest, ComponentsMatchExactlyThenWithoutCaseFirstInByteOrder) {
    prefix_.MakeDir(prefix_.DriveC() / "Apps" / "FOO");
    prefix_.MakeDir(prefix_.DriveC() / "Apps" / "Foo");
    prefix_.MakeDir(prefix_.DriveC() / "Apps" / "fOO");
    prefix_.MakeDir(prefix_.DriveC() / "Apps" / "bAR");
    prefix_.MakeDir(prefix_.DriveC() / "Apps" / "Bar");
    prefix_.WriteFile(prefix_.DriveC() / "Apps" / "Tools.ini", "");
    // The middle column is relative to the root of C:, and an empty one means the root itself.
    struct Case {
        const char* dos;
        fs::path host;
    } cases[] = {
        {"C:\\APPS\\TOOLS.INI", "Apps/Tools.ini"},
        {"c:\\apps\\tools.ini", "Apps/Tools.ini"},
        {"C:\\APPS\\FOO", "Apps/FOO"},  // exact
        {"C:\\APPS\\Foo", "Apps/Foo"},  // exact
        {"C:\\APPS\\foo", "Apps/FOO"},  // no exact one: "FOO" < "Foo" < "fOO"
        {"C:\\APPS\\bar", "Apps/Bar"},  // none in capitals: "Bar" < "bAR"
        {"C:/Apps/Tools.ini", "Apps/Tools.ini"},
        {"C:\\APPS\\NEW.INI", "Apps/NEW.INI"},  // missing last keeps the asked spelling
        {"C:\\", ""},
    };
    for (const Case& c : cases) {
        const auto host = platform::dos::DosToHostPath(c.dos);
        ASSERT_TRUE(host) << c.dos;
        // Joining an empty path would append a slash and make the comparison fail, so the root is
        // compared on its own.
        EXPECT_EQ(*host, c.host.empty() ? C() : C() / c.host) << c.dos;
    }
}

TEST_F(DosPathTest, ExactSpellingWinsOnlyAmongEntriesThatDifferByCase) {
    prefix_.MakeDir(prefix_.DriveC() / "Foo");
    prefix_.MakeDir(prefix_.DriveC() / "fOO");
    // Neither entry is spelled FOO, so byte order decides: 'F' is 0x46 and 'f' is 0x66, which puts
    // "Foo" first.
    EXPECT_EQ(platform::dos::DosToHostPath("C:\\FOO"), C() / "Foo");
}

// A name in another case is looked up once per state of its directory: a lookup after the
// directory changed, however soon, finds what it holds now.
TEST_F(DosPathTest, ANameInAnotherCaseFollowsTheDirectoryThroughItsChanges) {
    const fs::path dir = prefix_.DriveC() / "Many";
    prefix_.MakeDir(dir);
    prefix_.WriteFile(dir / "fOO.INI", "");
    std::this_thread::sleep_for(std::chrono::milliseconds(120));  // past the stamps' tick
    EXPECT_EQ(platform::dos::DosToHostPath("C:\\MANY\\FOO.INI"), C() / "Many" / "fOO.INI");
    // The repeat has to give the same answer when it is served from the earlier lookup.
    EXPECT_EQ(platform::dos::DosToHostPath("C:\\MANY\\FOO.INI"), C() / "Many" / "fOO.INI");
    // No pause follows this change, so the next lookup must notice it at once instead of giving
    // the remembered fOO.INI.
    prefix_.WriteFile(dir / "Foo.INI", "");  // comes first in byte order
    EXPECT_EQ(platform::dos::DosToHostPath("C:\\MANY\\FOO.INI"), C() / "Many" / "Foo.INI");
    fs::remove(dir / "Foo.INI");
    fs::remove(dir / "fOO.INI");
    // With both spellings gone the name is simply missing, and a missing last component keeps the
    // spelling that was asked for.
    EXPECT_EQ(platform::dos::DosToHostPath("C:\\MANY\\FOO.INI"), C() / "Many" / "FOO.INI");
}

TEST_F(DosPathTest, UnmappablePathsGiveNothing) {
    prefix_.AddDrive('q', prefix_.Root() / "gone");  // dangling link
    // Only the last component may be missing, so NO\SUCH fails at its first directory. The final
    // case holds a null character and gives its length, 18, explicitly; without it the text would
    // end after "A" and be an ordinary path to a missing file.
    for (const std::string_view dos :
         {std::string_view(""), std::string_view("1:\\X.INI"), std::string_view("D:\\X.INI"),
          std::string_view("Q:\\X.INI"), std::string_view("C:\\NO\\SUCH\\DIR.INI"),
          std::string_view("C:\\WINDOWS\\A\0B.INI", 18)}) {
        EXPECT_FALSE(platform::dos::DosToHostPath(dos)) << dos;
    }
}

TEST_F(DosPathTest, DotsAreAppliedAndNeverLeaveTheDriveRoot) {
    prefix_.MakeDir(prefix_.DriveC() / "A" / "B");
    // The first two ".." undo B and A, and the other two stay at the root.
    EXPECT_EQ(platform::dos::FullDosPath("C:\\A\\.\\B\\..\\..\\..\\..\\X.INI"), "C:\\X.INI");
    // Dots cannot climb from drive_c into the host directories above it.
    EXPECT_EQ(platform::dos::DosToHostPath("C:\\..\\..\\A\\PASSWD"), C() / "A" / "PASSWD");
    // B exists inside A but not in the root. The path ends as C:\B, whose missing last component
    // is still mapped.
    EXPECT_EQ(platform::dos::DosToHostPath("C:\\A/../../../B"), C() / "B");
}

TEST_F(DosPathTest, RelativePathsStartAtTheDrivesCurrentDirectory) {
    prefix_.MakeDir(prefix_.DriveC() / "WINDOWS" / "SYSTEM");
    ASSERT_TRUE(platform::dos::ChangeDir("C:\\WINDOWS"));
    EXPECT_EQ(platform::dos::FullDosPath("SYSTEM\\X.INI"), "C:\\WINDOWS\\SYSTEM\\X.INI");
    // A drive without a separator after it is relative to that drive's current directory, while
    // the leading backslash below means the root of the current drive.
    EXPECT_EQ(platform::dos::FullDosPath("C:X.INI"), "C:\\WINDOWS\\X.INI");
    EXPECT_EQ(platform::dos::FullDosPath("\\X.INI"), "C:\\X.INI");
    EXPECT_EQ(platform::dos::FullDosPath("..\\X.INI"), "C:\\X.INI");
    EXPECT_EQ(platform::dos::DosToHostPath("system"), C() / "WINDOWS" / "SYSTEM");
}

TEST_F(DosPathTest, TrailingBackslashNamesADirectoryOnly) {
    prefix_.WriteFile(prefix_.WindowsDir() / "X.INI", "[a]\n");
    EXPECT_EQ(platform::dos::FullDosPath("C:\\WINDOWS\\X.INI\\"), "C:\\WINDOWS\\X.INI\\");
    const auto host = platform::dos::DosToHostPath("C:\\WINDOWS\\X.INI\\");
    ASSERT_TRUE(host);
    // The host path keeps its trailing slash, so the system takes it as the name of a directory.
    // That is why the attributes of this existing file cannot be read through it.
    EXPECT_FALSE(host->has_filename());
    EXPECT_FALSE(platform::dos::GetFileAttributes("C:\\WINDOWS\\X.INI\\"));
}

TEST_F(DosPathTest, HostPathsMapBackThroughTheDriveWithTheLongestRoot) {
    const fs::path data = prefix_.AddDrive('d');
    prefix_.MakeDir(data / "Sub");
    // Z: is the host's root and holds this file too. C: is chosen because its root is the longer
    // one.
    EXPECT_EQ(platform::dos::HostToDosPath(prefix_.WindowsDir() / "WIN.INI"),
              "C:\\WINDOWS\\WIN.INI");
    EXPECT_EQ(platform::dos::HostToDosPath(data / "Sub"), "D:\\Sub");
    EXPECT_EQ(platform::dos::HostToDosPath(data), "D:\\");
    EXPECT_EQ(platform::dos::HostToDosPath("/"), "Z:\\");
    // Not under the prefix's drives C: and D:, so only Z: holds it.
    const fs::path other = fs::canonical(prefix_.Root()) / "other.ini";
    // The expected text is the whole host path behind "Z:" with its slashes turned round, so
    // /tmp/p/other.ini would be Z:\tmp\p\other.ini.
    EXPECT_EQ(
        platform::dos::HostToDosPath(other), "Z:" + [&] {
            std::string s = other.string();
            for (char& ch : s) {
                ch = ch == '/' ? '\\' : ch;
            }
            return s;
        }());
    // The backslash in this name would read as a separator on the way back and lead to another
    // file, so no DOS path is given.
    EXPECT_FALSE(platform::dos::HostToDosPath(prefix_.DriveC() / "back\\slash.ini"));
    // With Z: removed no drive root contains the path, and the answer is nothing.
    fs::remove(prefix_.Prefix() / "dosdevices" / "z:");
    EXPECT_FALSE(platform::dos::HostToDosPath(other));
}

TEST_F(DosPathTest, DosAndHostPathsRoundTrip) {
    prefix_.WriteFile(prefix_.DriveC() / "My Settings" / "app.settings.ini", "");
    const auto host = platform::dos::DosToHostPath("C:\\MY SETTINGS\\APP.SETTINGS.INI");
    ASSERT_TRUE(host);
    // The way back yields the names as spelled on disk, not the capitals that were asked for.
    EXPECT_EQ(platform::dos::HostToDosPath(*host), "C:\\My Settings\\app.settings.ini");
}

// The one rule every caller asks: the window's command line, a recent file, the tool's file
// argument, the remembered paths of the profile functions. "C:\\" is a full path (a root), and
// "/" separates as it does in every DOS path, so "C:/X" is full as well.
TEST(DriveQualifiedPath, IsALetterAndAColonAndFullWithASeparatorAfterIt) {
    struct Case {
        const char* path;
        bool qualified;
        bool full;
    };
    // '@' and '[' are the characters just before 'A' and just after 'Z' in ASCII, so they catch a
    // letter range that is one too wide.
    const Case cases[] = {
        {"C:\\", true, true},         {"c:\\WIN.INI", true, true}, {"Z:/home", true, true},
        {"C:", true, false},          {"C:WIN.INI", true, false},  {"1:\\X", false, false},
        {":\\X", false, false},       {"\\WINDOWS", false, false}, {"/", false, false},
        {"/home/anne", false, false}, {"WIN.INI", false, false},   {"", false, false},
        {"@:\\", false, false},       {"[:\\", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::dos::IsDriveQualified(c.path), c.qualified) << c.path;
        EXPECT_EQ(platform::dos::IsFullDosPath(c.path), c.full) << c.path;
    }
}

// Directory, name and extension put together give the path again. The extension starts at the last
// dot of the last component, so APP.SETTINGS.INI splits before .INI and the dot in A.DIR does not
// count. Names longer than eight characters are not cut.
TEST(DosPathSplit, KeepsLongNamesWhole) {
    struct Case {
        const char* path;
        const char* dir;
        const char* name;
        const char* ext;
    } cases[] = {
        {"C:\\WINDOWS\\MYSETTINGS.INI", "C:\\WINDOWS\\", "MYSETTINGS", ".INI"},
        {"C:\\WINDOWS\\SYSTEM.INI", "C:\\WINDOWS\\", "SYSTEM", ".INI"},
        {"C:\\DATA\\APP.SETTINGS.INI", "C:\\DATA\\", "APP.SETTINGS", ".INI"},
        {"C:\\A.DIR\\NOEXT", "C:\\A.DIR\\", "NOEXT", ""},
        {"C:X.INI", "C:", "X", ".INI"},
        {"X.INI", "", "X", ".INI"},
        {"C:\\", "C:\\", "", ""},
    };
    for (const Case& c : cases) {
        const platform::dos::DosPathParts parts = platform::dos::SplitDosPath(c.path);
        EXPECT_EQ(parts.dir, c.dir) << c.path;
        EXPECT_EQ(parts.name, c.name) << c.path;
        EXPECT_EQ(parts.ext, c.ext) << c.path;
    }
}

TEST(DosComponentName, RefusesWhatNoDosPathCanCarry) {
    // Besides the separators and wildcards, control characters are refused, with 0x7f (DEL) as the
    // one above the printable range.
    for (const char* bad : {"", "a\\b.ini", "a:b", "a*.ini", "what?.ini", "line\nbreak", "\x7f"}) {
        EXPECT_FALSE(platform::dos::IsDosComponentName(bad)) << bad;
    }
    for (const char* good : {".config", "My Settings", "caf\xc3\xa9.ini", "\xe9t\xe9.ini"}) {
        EXPECT_TRUE(platform::dos::IsDosComponentName(good)) << good;
    }
}

TEST(Prefix, FirstUseCreatesTheLayout) {
    // The prefix is not made in advance, so the layout found below can only come from the call to
    // PrefixPath.
    TempPrefix prefix(TempPrefix::Options{.windowsDirName = "WINDOWS", .create = false});
    ASSERT_FALSE(fs::exists(prefix.Prefix()));
    EXPECT_EQ(platform::dos::PrefixPath(), prefix.Prefix());
    EXPECT_TRUE(fs::is_directory(prefix.Prefix() / "drive_c" / "WINDOWS"));
    // The link is relative to dosdevices, so it still holds if the whole prefix is moved.
    EXPECT_EQ(fs::read_symlink(prefix.Prefix() / "dosdevices" / "c:"), "../drive_c");
    EXPECT_EQ(fs::read_symlink(prefix.Prefix() / "dosdevices" / "z:"), "/");
    // Letters are reported in capitals although the links are named in lower case.
    EXPECT_EQ(platform::dos::DriveLetters(), (std::vector<char>{'C', 'Z'}));
}

TEST(Prefix, WineStylePrefixIsUsedAsItIs) {
    TempPrefix prefix(TempPrefix::Options{.windowsDirName = "windows", .create = true});
    fs::remove(prefix.Prefix() / "dosdevices" / "z:");  // an existing prefix is never changed
    // The DOS name is in capitals although the directory on disk is "windows"; the lookup without
    // case connects the two.
    EXPECT_EQ(platform::dos::GetWindowsDirectory(), "C:\\WINDOWS");
    EXPECT_EQ(platform::dos::DosToHostPath("C:\\WINDOWS\\WIN.INI"),
              fs::canonical(prefix.WindowsDir()) / "WIN.INI");
    // A second directory in capitals would win the exact match and hide the files of the existing
    // one.
    EXPECT_FALSE(fs::exists(prefix.DriveC() / "WINDOWS"));
    EXPECT_EQ(platform::dos::DriveLetters(), std::vector<char>{'C'});
}

TEST(Prefix, WithoutQuintellPrefixTheXdgDataHomeIsUsed) {
    TempPrefix scratch;
    const char* saved = std::getenv("XDG_DATA_HOME");
    // The value is copied because the pointer from getenv may not survive the setenv below. An
    // empty optional records that the variable was unset, which differs from being set to an empty
    // text.
    const std::optional<std::string> savedXdg =
        saved ? std::optional<std::string>(saved) : std::nullopt;
    ::unsetenv("QUINTELL_PREFIX");
    ::setenv("XDG_DATA_HOME", (scratch.Root() / "data").c_str(), 1);
    // The environment is changed first and the state reset after it, both before the prefix is
    // asked for, so the path below comes from the new variables.
    platform::dos::ResetDosState();
    EXPECT_EQ(platform::dos::PrefixPath(), scratch.Root() / "data" / "ini-quintell");
    EXPECT_TRUE(fs::is_directory(scratch.Root() / "data" / "ini-quintell" / "drive_c" / "WINDOWS"));
    // The environment belongs to the whole process, so the old value is put back for the tests
    // that run later.
    if (savedXdg) {
        ::setenv("XDG_DATA_HOME", savedXdg->c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
}

}  // namespace
