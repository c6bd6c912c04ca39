/*
 * Checks the functions that read or change a profile file named by its full path, and the notices
 * that follow a change. The fixture registers a NoticeLog as the broadcaster, so a test makes its
 * changes, then compares the bytes on disk and the ordered list of notices. Changes to
 * C:\WINDOWS\WIN.INI are announced, with a second notice for some changes to the fonts section;
 * changes to another file are not. Further tests cover refused writes, a write under a file size
 * limit, and long values.
 */
#include "profile/profile_target.h"

#include <signal.h>
#include <sys/resource.h>

#include <string>
#include <vector>

#include "platform/ini/line_limit.h"
#include "profile/support_paths.h"
#include "support/profile_fixture.h"
#include "support/unprivileged.h"

namespace {

// Notes each notice in the order it came.
class NoticeLog : public profile::ProfileBroadcaster {
  public:
    // Keeps the section name exactly as it arrives, so the tests can tell "Fonts" from "FONTS".
    // The text is copied because a string_view does not own it.
    void WinIniChanged(std::string_view section) override {
        notices.push_back("WM_WININICHANGE " + std::string(section));
    }
    void FontChanged() override { notices.emplace_back("WM_FONTCHANGE"); }
    std::vector<std::string> notices;
};

class ProfileTargetTest : public ProfileFileTest {
  protected:
    // The log_ member is already constructed when this body runs, so its address can be registered
    // here.
    ProfileTargetTest() {
        profile::ComputeSupportPaths();
        profile::SetProfileBroadcaster(&log_);
    }
    // Unregisters the log first: members are destroyed after this body, and the broadcaster would
    // otherwise be left pointing at a dead object.
    ~ProfileTargetTest() override { profile::SetProfileBroadcaster(nullptr); }
    NoticeLog log_;
};

using Notices = std::vector<std::string>;

TEST_F(ProfileTargetTest, WinIniIsAddressedThroughTheWinIniFunctions) {
    // Case does not matter but the whole path does: a WIN.INI in the root directory is not the one
    // meant.
    EXPECT_TRUE(profile::UsesWinIniFunctions("c:\\windows\\win.ini"));
    EXPECT_FALSE(profile::UsesWinIniFunctions("C:\\WIN.INI"));
    EXPECT_FALSE(profile::UsesWinIniFunctions("C:\\WINDOWS\\SYSTEM.INI"));
}

TEST_F(ProfileTargetTest, ChangesToFontsAreFollowedByBothNotices) {
    ASSERT_TRUE(profile::SaveValueTo("C:\\windows\\WIN.INI", "Fonts", "Arial", "arial.fon"));
    EXPECT_EQ(Disk("WIN.INI"), "[Fonts]\r\nArial=arial.fon\r\n");
    EXPECT_EQ(profile::ReadValue("C:\\WINDOWS\\WIN.INI", "fonts", "arial"), "arial.fon");
    // The section and key are found whatever their case, while the notice carries the caller's
    // spelling, here FONTS. Removing the last key leaves the header, which the next call deletes.
    ASSERT_TRUE(profile::DeleteKeyFrom("C:\\WINDOWS\\WIN.INI", "FONTS", "Arial"));
    ASSERT_TRUE(profile::DeleteSectionFrom("C:\\WINDOWS\\WIN.INI", "fonts"));
    EXPECT_EQ(Disk("WIN.INI"), "");
    EXPECT_EQ(log_.notices,
              (Notices{"WM_WININICHANGE Fonts", "WM_FONTCHANGE", "WM_WININICHANGE FONTS",
                       "WM_FONTCHANGE", "WM_WININICHANGE fonts", "WM_FONTCHANGE"}));
}

// "[ fonts ]" is the fonts section to the profile functions, so a change there is a font change.
TEST_F(ProfileTargetTest, TheFontsSectionIsKnownWithBlanksAroundItsName) {
    Put("WIN.INI", "[ fonts ]\r\nArial=old.fon\r\n");
    // The header on disk keeps its own blanks, and the notice repeats the name as passed, which is
    // why two spaces follow WM_WININICHANGE in the expected text.
    ASSERT_TRUE(profile::SaveValueTo("C:\\WINDOWS\\WIN.INI", " fonts ", "Arial", "arial.fon"));
    EXPECT_EQ(Disk("WIN.INI"), "[ fonts ]\r\nArial=arial.fon\r\n");
    // The name fontsx begins with "fonts" but is another section, so a comparison by prefix would
    // show up here as an extra WM_FONTCHANGE.
    ASSERT_TRUE(profile::SaveValueTo("C:\\WINDOWS\\WIN.INI", "fontsx", "k", "v"));
    EXPECT_EQ(log_.notices,
              (Notices{"WM_WININICHANGE  fonts ", "WM_FONTCHANGE", "WM_WININICHANGE fontsx"}));
}

TEST_F(ProfileTargetTest, NewKeysAndSectionsGiveOneChangeNoticeOnly) {
    // Adding a key to fonts gives no WM_FONTCHANGE, unlike SaveValueTo on the same section.
    ASSERT_TRUE(profile::AddKeyTo("C:\\WINDOWS\\WIN.INI", "fonts", "Courier", "cour.fon"));
    ASSERT_TRUE(profile::AddSectionTo("C:\\WINDOWS\\WIN.INI", "Ports"));
    EXPECT_EQ(Disk("WIN.INI"), "[fonts]\r\nCourier=cour.fon\r\n[Ports]\r\n");
    EXPECT_EQ(log_.notices, (Notices{"WM_WININICHANGE fonts", "WM_WININICHANGE Ports"}));
}

// The placeholder key that makes a section is written and deleted in one change: the file never
// holds it, so a disk with room for the header alone is enough, and no failure between two
// writes can leave the placeholder behind.
TEST_F(ProfileTargetTest, ANewSectionIsOneChangeThatNeverHoldsThePlaceholder) {
    Put("ROOM.INI", "[a]\r\nk=1\r\n");
    const std::string file = Dos("ROOM.INI");
    // The signal setting and the size limit belong to the process that sets them, so they are set
    // within RunInChild and the result comes back as a code, 1 for success.
    const int code = RunInChild([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{30, 30};  // the final 19 bytes fit, the placeholder's 40 do not
        ::setrlimit(RLIMIT_FSIZE, &limit);
        return profile::AddSectionTo(file, "Ports") ? 1 : 0;
    });
    EXPECT_EQ(code, 1);
    EXPECT_EQ(Disk("ROOM.INI"), "[a]\r\nk=1\r\n[Ports]\r\n");
    // The directory must hold nothing but the profile, so a temporary file left behind would fail
    // here.
    EXPECT_EQ(WindowsDirEntries(), std::vector<std::string>{"ROOM.INI"});
}

TEST_F(ProfileTargetTest, OtherFilesBroadcastNothing) {
    const std::string file = Dos("CONTROL.INI");
    // The section is named fonts on purpose: only the file it stands in keeps these changes
    // silent.
    ASSERT_TRUE(profile::AddSectionTo(file, "fonts"));
    ASSERT_TRUE(profile::AddKeyTo(file, "fonts", "k", "v"));
    ASSERT_TRUE(profile::SaveValueTo(file, "fonts", "k", "w"));
    ASSERT_TRUE(profile::DeleteKeyFrom(file, "fonts", "k"));
    ASSERT_TRUE(profile::DeleteSectionFrom(file, "fonts"));
    EXPECT_EQ(Disk("CONTROL.INI"), "");
    EXPECT_FALSE(std::filesystem::exists(Host("WIN.INI")));
    EXPECT_TRUE(log_.notices.empty());
}

TEST_F(ProfileTargetTest, ARefusedWriteBroadcastsNothing) {
    // A key with "=" in it could not be read back, as the line a=b=v means key a with value b=v.
    // Such a key and an empty section name are refused before anything is written, so no WIN.INI
    // appears either.
    EXPECT_FALSE(profile::SaveValueTo("C:\\WINDOWS\\WIN.INI", "fonts", "a=b", "v"));
    EXPECT_FALSE(profile::AddSectionTo("C:\\WINDOWS\\WIN.INI", ""));
    EXPECT_TRUE(log_.notices.empty());
    EXPECT_FALSE(std::filesystem::exists(Host("WIN.INI")));
}

TEST_F(ProfileTargetTest, AValueIsReadWholeUpToTheLineLimit) {
    constexpr std::size_t kMax = platform::ini::kMaxLineLength;
    // The three values lie well below the limit, exactly at it and 50 bytes past it. The last one
    // comes back as kMax + 1 bytes, not whole.
    Put("A.INI", "[s]\r\nk=" + std::string(400, 'v') + "\r\nfull=" + std::string(kMax, 'f') +
                     "\r\nover=" + std::string(kMax + 50, 'o') + "\r\n");
    EXPECT_EQ(profile::ReadValue(Dos("A.INI"), "s", "k"), std::string(400, 'v'));
    EXPECT_EQ(profile::ReadValue(Dos("A.INI"), "s", "full"), std::string(kMax, 'f'));
    // One byte past the limit tells a value the fields would hold cut.
    EXPECT_EQ(profile::ReadValue(Dos("A.INI"), "s", "over"), std::string(kMax + 1, 'o'));
    EXPECT_EQ(profile::ReadValue(Dos("A.INI"), "s", "missing"), "");
}

}  // namespace
