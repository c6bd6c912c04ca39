// The cautions about a section or key listed twice follow the file as it is opened again: the
// names are counted once per fill of the lists, never kept from an earlier file.
#include <string>

#include "editor/editor_fixture.h"

using namespace editor::ids;

namespace {

class DuplicateCautionsTest : public EditorTest {
  protected:
    // The status after choosing the section `header` and its first key.
    std::optional<editor::StatusKind> Choose(const char* header) {
        view_.statusKind.reset();
        EXPECT_GE(view_.Fake(IDC_SECTIONS).SelectEntry(header), 0) << header;
        editor_.SectionSelected();
        return view_.statusKind;
    }
};

TEST_F(DuplicateCautionsTest, FollowTheFileAsItIsOpenedAgain) {
    Open("DUP.INI", "[a]\r\nk=1\r\nb=1\r\nk=2\r\n[A]\r\n[b]\r\nj=1\r\n");
    EXPECT_EQ(Choose("[a]"), editor::STATUS_DUPLICATE_KEY);
    EXPECT_EQ(Choose("[b]"), editor::STATUS_READY);

    // As many sections and keys as before, other names.
    Open("DUP.INI", "[a]\r\nk=1\r\nb=1\r\nm=2\r\n[c]\r\n[b]\r\nj=1\r\n j=2\r\n");
    EXPECT_EQ(Choose("[a]"), editor::STATUS_READY);
    EXPECT_EQ(Choose("[b]"), editor::STATUS_DUPLICATE_KEY);

    Open("DUP.INI", "[a]\r\n[ c]\r\n[C]\r\n");
    EXPECT_EQ(Choose("[C]"), editor::STATUS_DUPLICATE_SECTION);
    EXPECT_EQ(Choose("[a]"), editor::STATUS_READY);
}

TEST_F(DuplicateCautionsTest, FollowTheFileAsAnotherProgramChangedIt) {
    Open("DUP.INI", "[ a]\r\n[ A ]\r\n[b]\r\n");
    EXPECT_EQ(Choose("[ A ]"), editor::STATUS_DUPLICATE_SECTION);
    prefix_.WriteFile(Host("DUP.INI"), "[ a]\r\n[c]\r\n[b]\r\n");
    editor_.FollowFileChange();
    EXPECT_EQ(Choose("[ a]"), editor::STATUS_READY);
}

}  // namespace
