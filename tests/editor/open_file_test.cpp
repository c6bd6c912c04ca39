// What a file's opening enables and says, by the file it holds.
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "editor/editor_fixture.h"

using namespace editor::ids;

namespace {

// One file's bytes and all that its opening must show. The enabled controls are compared as a
// whole set, so a control missing from `enabled` is expected to be off.
struct OpenCase {
    const char* name;
    std::string bytes;
    std::set<int> enabled;  // of the controls kWatched
    std::string statusLeft;
    std::vector<std::string> log;
    std::string newValue;  // the value the edit shows
};

void PrintTo(const OpenCase& c, std::ostream* os) {
    *os << c.name;
}

// A control left out of this list is not checked by any case. It must stay above kAll, which is
// built from it when the program starts, in the order of definition.
const std::vector<int> kWatched = {IDC_SECTIONS,       IDC_KEYS,    IDC_NEWVALUE,   IDB_SECTION_NEW,
                                   IDB_SECTION_DELETE, IDB_KEY_NEW, IDB_KEY_DELETE, IDB_PASTE,
                                   IDB_RESTORE,        IDB_SAVE};
const std::set<int> kAll(kWatched.begin(), kWatched.end());
// Without a key there is no value to edit, paste, restore or save, but the section can still be
// deleted or given its first key.
const std::set<int> kNoValue = {IDC_SECTIONS, IDB_SECTION_NEW, IDB_SECTION_DELETE, IDB_KEY_NEW};

// Longer than the limit of 65536, so that the value is cut: the last 4464 characters are not
// shown.
const std::string kLong(70000, 'v');

// For the cut value the edit, Paste, Restore and Save stay off, while the key can still be
// deleted. Where a name stands twice the value of the first is shown, "1" in both cases, and [S]
// counts as a repeat of [s].
const OpenCase kOpenCases[] = {
    {"a_key_with_its_value", "[s]\r\nk=v\r\n", kAll, "kind 1 ", {}, "v"},
    {"an_empty_value_is_editable", "[s]\r\nk=\r\n", kAll, "kind 1 ", {}, ""},
    {"a_section_without_keys", "[s]\r\n", kNoValue, "kind 1 ", {}, ""},
    {"no_section_at_all", "text\r\n", {}, "kind 1 ", {"ERR_FORMAT"}, ""},
    {"a_value_past_the_line_limit_is_held_cut",
     "[s]\r\nk=" + kLong + "\r\n",
     {IDC_SECTIONS, IDC_KEYS, IDB_SECTION_NEW, IDB_SECTION_DELETE, IDB_KEY_NEW, IDB_KEY_DELETE},
     "Caution: entry longer than 65536 characters...",
     {},
     kLong.substr(0, 65536)},
    {"a_key_twice", "[s]\r\nk=1\r\nk=2\r\n", kAll, "kind 23 k", {}, "1"},
    {"a_section_twice", "[s]\r\nk=1\r\n[S]\r\nj=2\r\n", kAll, "kind 22 [s]", {}, "1"},
    {"a_utf8_mark", "\xEF\xBB\xBF[s]\r\nk=v\r\n", kAll, "kind 21 ", {}, "v"},
};

class OpenFileTest : public EditorTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(OpenFileTest, EnablesSaysAndShows) {
    const OpenCase& c = GetParam();
    prefix_.WriteFile(Host("CASE.INI"), c.bytes);
    // The current directory and the mask in FullPath have to be set before the refill, or CASE.INI
    // may not be in the list to be selected.
    ASSERT_TRUE(platform::dos::ChangeDir("C:\\WINDOWS"));
    editor_.State().FullPath = Dos("*.INI");
    editor_.RefillFiles(false);
    // FileSelected acts on the list's selection, so a file that is not listed ends the test here.
    ASSERT_GE(view_.Fake(IDC_FILES).SelectEntry("CASE.INI"), 0);
    editor_.FileSelected();

    std::set<int> enabled;
    for (const int id : kWatched) {
        if (view_.Enabled(id)) {
            enabled.insert(id);
        }
    }
    EXPECT_EQ(enabled, c.enabled);
    EXPECT_EQ(view_.statusLeft, c.statusLeft);
    EXPECT_EQ(view_.log, c.log);
    EXPECT_EQ(view_.texts[IDC_NEWVALUE], c.newValue);
    // Zero means that each wait cursor put up during the open was taken down again.
    EXPECT_EQ(view_.cursorDepth, 0) << "the wait cursor went";
    EXPECT_EQ(editor_.State().FullPath.view(), "C:\\WINDOWS\\CASE.INI");
}

INSTANTIATE_TEST_SUITE_P(Cases, OpenFileTest, ::testing::ValuesIn(kOpenCases),
                         [](const auto& param) { return std::string(param.param.name); });

// The format error is read with the ready message up, and the lists are empty.
TEST_F(EditorTest, AFileWithoutSectionsIsReportedAfterTheReadyMessage) {
    Open("TEXT.INI", "no sections here\r\n");
    // The open has already reported the missing sections once; clearing both records leaves those
    // of the second listing alone.
    view_.statusTrail.clear();
    view_.log.clear();
    editor_.ListSections();
    ASSERT_GE(view_.statusTrail.size(), 2U);
    EXPECT_EQ(view_.statusTrail[0], editor::STATUS_PROCESSING);
    EXPECT_EQ(view_.statusTrail[1], editor::STATUS_READY);
    EXPECT_EQ(view_.log, std::vector<std::string>{"ERR_FORMAT"});
    EXPECT_EQ(view_.Fake(IDC_SECTIONS).Count(), 0);
}

// The contents the editor holds are those of the open file, and go with it.
TEST_F(EditorTest, HoldsTheOpenFilesSectionsAndEncoding) {
    Open("MARKED.INI", "\xEF\xBB\xBF[b]\r\nk=v\r\n[a]\r\n");
    EXPECT_EQ(editor_.State().Contents.encoding, platform::ini::TextEncoding::kUtf8Marked);
    // The list is sorted although the file has [b] first, and the UTF-8 mark is no part of that
    // first header.
    EXPECT_EQ(view_.Fake(IDC_SECTIONS).Entries(), (std::vector<std::string>{"[a]", "[b]"}));
    editor_.RefreshFiles();
    // A mask in place of a file's path means that no file is open, so listing the sections must
    // drop the former contents, encoding included.
    editor_.State().FullPath = Dos("*.INI");
    editor_.ListSections();
    EXPECT_EQ(editor_.State().Contents.encoding, platform::ini::TextEncoding::kBytes);
    EXPECT_EQ(view_.Fake(IDC_SECTIONS).Count(), 0);
}

}  // namespace
