// Unicode files and files that hold a name twice, in the real window: a UTF-16 file as Windows
// programs write it, a UTF-8 file with a mark, duplicate sections and keys, and text that is no
// UTF-8.
#include <string>
#include <vector>

#include "app/drop_down_list.h"
#include "edit_fixture.h"
#include "support/utf16_file.h"

using namespace app::ids;

namespace {

// Each test opens the given bytes in the editor window and compares what the lists, value fields
// and status line show. Three of the four then save an edit and compare the whole file, so that a
// changed byte outside the edited value fails the test. Texts read from the window are expected as
// UTF-8 whatever the file's encoding, which is why they differ from the file's own bytes.
class UnicodeFilesTest : public EditFixture {};

TEST_F(UnicodeFilesTest, AUtf16FileOpensAndASaveChangesOnlyThatValue) {
    const std::u16string before =
        u"[Settings]\r\nLanguage=Fran\u00e7ais\r\nPath=C:\\Temp\r\n"
        u"[\u00c9tat]\r\nDernier=1\r\n";
    Open(Utf16Le(before));
    Switches(false, false);
    EXPECT_EQ(Entries(IDC_SECTIONS), (std::vector<std::string>{"[Settings]", "[\xC3\x89tat]"}));
    EXPECT_EQ(Entries(IDC_KEYS), (std::vector<std::string>{"Language", "Path"}));
    // The literal is split because a hex escape takes in every hex digit after it: the "a" of
    // "ais" would otherwise become part of \xA7.
    EXPECT_EQ(Text(IDC_ORIGINAL),
              "Fran\xC3\xA7"
              "ais");

    TypeNewValue("Deutsch \xE2\x82\xAC");
    Press(IDB_SAVE);
    // The euro sign, typed as the three UTF-8 bytes E2 82 AC, has to reach the file as the one
    // UTF-16 unit 20AC.
    EXPECT_EQ(File(), Utf16Le(u"[Settings]\r\nLanguage=Deutsch \u20ac\r\nPath=C:\\Temp\r\n"
                              u"[\u00c9tat]\r\nDernier=1\r\n"));
    EXPECT_EQ(Text(IDC_ORIGINAL), "Deutsch \xE2\x82\xAC");

    ASSERT_TRUE(ChooseSection("\xC3\x89tat"));
    EXPECT_EQ(Text(IDC_ORIGINAL), "1");
}

TEST_F(UnicodeFilesTest, AUtf8FileWithAMarkShowsItsFirstSectionAndTheCaution) {
    Open("\xEF\xBB\xBF[alpha]\r\nk=1\r\n[beta]\r\nj=2\r\n");
    EXPECT_EQ(Entries(IDC_SECTIONS), (std::vector<std::string>{"[alpha]", "[beta]"}));
    EXPECT_EQ(Text(IDC_ORIGINAL), "1");
    EXPECT_EQ(StatusLeft(), "Caution: UTF-8 file with byte order mark loaded...");
    EXPECT_EQ(StatusRight(), "Windows misses its first section.");

    Switches(false, false);
    TypeNewValue("3");
    Press(IDB_SAVE);
    // The three bytes of the mark stay in front of [alpha] after the save.
    EXPECT_EQ(File(), "\xEF\xBB\xBF[alpha]\r\nk=3\r\n[beta]\r\nj=2\r\n");
}

TEST_F(UnicodeFilesTest, ADuplicateSectionOrKeyIsCautionedUntilAnotherIsChosen) {
    // Neither case nor outer spaces tell names apart here: [ A ] repeats [a], and " K " repeats k
    // inside [c].
    Open("[b]\r\nx=1\r\n[a]\r\nk=1\r\n[c]\r\nk=1\r\nj=2\r\n K =3\r\n[ A ]\r\nk=2\r\n");
    // "[ A ]" sorts first and is chosen: programs read [a], which comes first in the file.
    EXPECT_EQ(Selected(IDC_SECTIONS), "[ A ]");
    EXPECT_EQ(Text(IDC_ORIGINAL), "1");
    EXPECT_EQ(StatusLeft(), "Caution: more than one section [A]...");
    EXPECT_EQ(StatusRight(), "Programs read the first one.");

    ASSERT_TRUE(ChooseSection("b"));
    EXPECT_EQ(StatusLeft(), "Ready...");

    ASSERT_TRUE(ChooseSection("c"));
    // The first key in the file is chosen, not j, which would lead a sorted list.
    EXPECT_EQ(Selected(IDC_KEYS), "k");
    EXPECT_EQ(StatusLeft(), "Caution: more than one keyname k...");
    EXPECT_EQ(StatusRight(), "Programs read the first one.");
    ASSERT_TRUE(ChooseKey("j"));
    EXPECT_EQ(StatusLeft(), "Ready...");
}

TEST_F(UnicodeFilesTest, TextThatIsNoUtf8ShowsAsWindows1252AndKeepsItsBytes) {
    Open(
        "[s]\r\nk=\x93"
        "caf\xE9\x94 \x80\x81\r\nj=2\r\n");
    Switches(false, false);
    // Byte 93 cannot begin a UTF-8 character, so the value is read as Windows-1252: 93 and 94
    // become curly quotes and 80 the euro sign. Byte 81 has no character there and shows as
    // U+0081, in UTF-8 C2 81.
    EXPECT_EQ(Text(IDC_ORIGINAL),
              "\xE2\x80\x9C"
              "caf\xC3\xA9\xE2\x80\x9D \xE2\x82\xAC\xC2\x81");
    // The edit goes to the other key, so k's bytes must pass through the save without being
    // converted and back.
    ASSERT_TRUE(ChooseKey("j"));
    TypeNewValue("3");
    Press(IDB_SAVE);
    EXPECT_EQ(File(),
              "[s]\r\nk=\x93"
              "caf\xE9\x94 \x80\x81\r\nj=3\r\n");
}

}  // namespace
