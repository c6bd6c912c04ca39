/*
 * Checks the key names that profile::AllKeyNames gives for one section. The tests with a fixture
 * file write it with Put, pass the path that Dos returns, and compare names in file order; one
 * test uses the form without a file name, which reads WIN.INI. The random and UTF-16 tests also
 * compare the result with KeyListNames, so the two ways of listing must agree on odd lines and
 * long lists.
 */
#include "profile/key_list.h"

#include <filesystem>
#include <random>
#include <string>

#include "support/profile_fixture.h"

namespace {

TEST_F(ProfileFileTest, KeysComeInFileOrderWithoutCommentsOrOtherSections) {
    // The section is asked for as " S ", so the match has to ignore both case and the blanks
    // around the name. The line ;x=1 looks like a key but is a comment, and d belongs to [t].
    Put("K.INI", "[s]\r\na=1\r\nbb=2\r\n;x=1\r\nccc=3\r\n[t]\r\nd=4\r\n");
    EXPECT_EQ(profile::AllKeyNames(Dos("K.INI"), " S "),
              (std::vector<std::string>{"a", "bb", "ccc"}));
}

TEST_F(ProfileFileTest, NoKeysForAMissingOrKeylessSectionOrFile) {
    Put("K.INI", "[empty]\r\n; none\r\n[s]\r\nk=1\r\n");
    EXPECT_TRUE(profile::AllKeyNames(Dos("K.INI"), "empty").empty());
    EXPECT_TRUE(profile::AllKeyNames(Dos("K.INI"), "missing").empty());
    EXPECT_TRUE(profile::AllKeyNames(Dos("NONE.INI"), "s").empty());
    // A directory standing where the file should be gives an empty list, just as a missing file
    // does.
    std::filesystem::create_directory(Host("DIR.INI"));
    EXPECT_TRUE(profile::AllKeyNames(Dos("DIR.INI"), "s").empty());
}

TEST_F(ProfileFileTest, KeyListWinIniForm) {
    Put("WIN.INI", "[fonts]\r\nArial=arial.fon\r\nCourier=cour.fon\r\n");
    EXPECT_EQ(profile::AllKeyNames("fonts"), (std::vector<std::string>{"Arial", "Courier"}));
}

// Random sections, some with long names and lists of several kilobytes.
std::string RandomSections(std::mt19937& random) {
    std::uniform_int_distribution<int> keys(0, 400);
    std::uniform_int_distribution<int> length(1, 40);
    std::string text;
    for (int s = 0; s < 3; ++s) {
        text.append("[s").append(std::to_string(s)).append("]\r\n");
        for (int k = keys(random); k > 0; --k) {
            // The letter repeats after 26 keys, so k=30 and k=4 both give a name of 'e's, and
            // equal lengths then make a duplicate key.
            text += std::string(static_cast<std::size_t>(length(random)),
                                static_cast<char>('a' + k % 26));
            // About one line in ten has no "=", so both listings must treat such a line alike.
            text += random() % 10 == 0 ? "\r\n" : " = v\r\n";
            if (random() % 30 == 0) {
                text += ";comment=1\r\n";
            }
        }
    }
    return text;
}

TEST_F(ProfileFileTest, KeyNamesAreWhatTheProfileFunctionsListGives) {
    // The fixed seed makes a failing round repeatable.
    std::mt19937 random(3);
    const std::string file = Dos("R.INI");
    for (int round = 0; round < 20; ++round) {
        Put("R.INI", RandomSections(random));
        // RandomSections writes s0 to s2 only, so s3 covers a section that is not there.
        for (const char* section : {"s0", "s1", "s2", "s3"}) {
            ASSERT_EQ(profile::AllKeyNames(file, section), KeyListNames(file, section))
                << "round " << round << " section " << section;
        }
    }
}

}  // namespace

namespace {

// A UTF-16 file's key names, as UTF-8, can take half again as many bytes as the file: each
// character of U+0800 and above takes two bytes there and three here.
TEST_F(ProfileFileTest, KeyNamesOfAUtf16FileLongerThanTheFileAreAllListed) {
    std::u16string text = u"[\u540d\u524d]\r\n";
    std::vector<std::string> expected;
    // A line takes 46 UTF-16 units, or 92 bytes, while its name takes 123 bytes in UTF-8. For 300
    // keys that is 36900 bytes of names from a file of 27614, so a buffer sized by the file would
    // cut the list.
    for (int k = 0; k < 300; ++k) {
        const std::u16string digits(u"0123456789");
        std::u16string name(40, u'\u8a2d');
        name += digits[static_cast<std::size_t>(k / 100)];
        name += digits[static_cast<std::size_t>(k / 10 % 10)];
        name += digits[static_cast<std::size_t>(k % 10)];
        text += name + u"=\r\n";
        std::string utf8;
        for (int i = 0; i < 40; ++i) {
            utf8 += "\xE8\xA8\xAD";
        }
        utf8 += std::to_string(k / 100) + std::to_string(k / 10 % 10) + std::to_string(k % 10);
        expected.push_back(utf8);
    }
    // The mark FF FE announces little-endian text, so the low byte of a unit goes first.
    std::string file = "\xFF\xFE";
    for (char16_t u : text) {
        file += static_cast<char>(u & 0xFF);
        file += static_cast<char>(u >> 8);
    }
    Put("WIDE.INI", file);
    const std::string path = Dos("WIDE.INI");
    const std::string section = "\xE5\x90\x8D\xE5\x89\x8D";

    EXPECT_EQ(profile::AllKeyNames(path, section), expected);
    EXPECT_EQ(KeyListNames(path, section), expected);
}

}  // namespace
