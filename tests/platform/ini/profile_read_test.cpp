/*
 * Checks what reads of INI files hand back, both the bytes left in the buffer and the returned
 * count. Each row of the string table is written out as TEST.INI, queried once and compared in
 * full; a second table does the same for numbers, with its text as the value of a single key. The
 * tests outside the tables cover what a row has no field for: a file that isn't there, a bare file
 * name, the WIN.INI calls, and null arguments. A test that needs a file writes it before its first
 * read.
 */
#include <ostream>
#include <string>

#include "platform/ini/line_limit.h"
#include "support/case_name.h"
#include "support/profile_fixture.h"

namespace {

struct ReadCase {
    const char* what;
    // A std::string rather than a char pointer, because one case has a zero byte inside the file.
    std::string file;  // contents of TEST.INI
    const char* section;
    // Null asks for the list of the section's key names instead of one value.
    const char* key;
    const char* def;
    int size;
    // Literals here need the s suffix: without it the text would end at its first zero and the
    // list cases would lose all but one name.
    std::string expected;  // the first result + 1 bytes of the buffer
    // Leaves out the final zero, but in a list counts the zero after each name: a, bb and ccc give
    // 2 + 3 + 4 = 9.
    int result;
};

using namespace std::string_literals;

// Both names must stay defined above the table, which copies their text and keeps their c_str()
// pointers while it is initialized.
const std::string kLongName(300, 's');
// With its brackets the header is kMaxLineLength + 1 characters long, so the ] is the first
// character past the limit.
const std::string kTooLongName(platform::ini::kMaxLineLength - 1, 's');

// A cut depends on the kind of read. A value keeps size - 1 characters and one zero, so abcdef in
// 4 bytes gives abc and 3. A list keeps size - 2 and two zeros, so 9 bytes hold a, bb and cc with
// a count of 7. Only the first section of a name is searched: j stands in the second [S], so its
// default comes back.
const ReadCase kReadCases[] = {
    {"names ignore ASCII case", "[Boot]\r\nShell=progman.exe\r\n", "boot", "SHELL", "", 256,
     "progman.exe\0"s, 11},
    {"the first of two equal keys", "[s]\r\nk=1\r\nK=2\r\n", "s", "k", "", 256, "1\0"s, 1},
    {"the first of two equal sections", "[s]\r\nk=1\r\n[S]\r\nk=2\r\nj=3\r\n", "s", "j", "d", 256,
     "d\0"s, 1},
    {"the default without trailing blanks", "[s]\r\nk=1\r\n", "s", "x", "dflt \t ", 256, "dflt\0"s,
     4},
    {"the default is cut too", "", "s", "x", "abcdef", 4, "abc\0"s, 3},
    {"a value cut to size - 1", "[s]\r\nk=abcdef\r\n", "s", "k", "", 4, "abc\0"s, 3},
    {"size 1 gives the empty text", "[s]\r\nk=abcdef\r\n", "s", "k", "", 1, "\0"s, 0},
    {"a line without = is not a key", "[s]\r\njunk\r\nk=1\r\n", "s", "junk", "d", 256, "d\0"s, 1},
    {"a comment is never a key", "[s]\r\n  ;k=1\r\n", "s", ";k", "d", 256, "d\0"s, 1},
    {"blanks around names and values", "[s]\r\n \tk  =  v  v \t\r\n", "s", " k ", "", 256,
     "v  v\0"s, 4},
    {"a section name without its blanks", "[ boot ]\r\nk=1\r\n", " boot", "k", "", 256, "1\0"s, 1},
    {"quotes stay", "[s]\r\nk=\"x y\"\r\n", "s", "k", "", 256, "\"x y\"\0"s, 5},
    {"an empty value is no default", "[s]\r\nk=\r\n", "s", "k", "d", 256, "\0"s, 0},
    {"a missing section", "[s]\r\nk=1\r\n", "t", "k", "d", 256, "d\0"s, 1},
    {"keys before the first section belong to none", "k=1\r\n[s]\r\n", "s", "k", "d", 256, "d\0"s,
     1},
    {"LF line ends", "[s]\nk=1\nj=2\n", "s", "j", "", 256, "2\0"s, 1},
    {"CR line ends", "[s]\rk=1\rj=2\r", "s", "j", "", 256, "2\0"s, 1},
    {"long lines end at CR", "[section]\rfirst key=a long value\rsecond key=another long value\r",
     "section", "second key", "", 256, "another long value\0"s, 18},
    {"long lines end at LF after high bytes",
     "[s]\nk\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9y=\xC3\xA9\nnext=value after\n", "s", "next", "", 256,
     "value after\0"s, 11},
    {"LF CR is two line ends", "[s]\n\rj=2", "s", "j", "", 256, "2\0"s, 1},
    {"0x1A ends the file", "[s]\r\nk=1\x1Aj=2\r\n", "s", "j", "d", 256, "d\0"s, 1},
    {"the text before 0x1A counts", "[s]\r\nk=1\x1A", "s", "k", "", 256, "1\0"s, 1},
    {"a tab before [ makes no header", "\t[s]\r\nk=1\r\n", "s", "k", "d", 256, "d\0"s, 1},
    {"[a] x [b] is the section a] x [b", "[a] x [b]\r\nk=1\r\n", "a] x [b", "k", "", 256, "1\0"s,
     1},
    {"a header longer than 255 characters", "[" + kLongName + "]\r\nk=1\r\n", kLongName.c_str(),
     "k", "d", 256, "1\0"s, 1},
    {"a header's ] must be within the line limit", "[" + kTooLongName + "]\r\nk=1\r\n",
     kTooLongName.c_str(), "k", "d", 256, "d\0"s, 1},
    {"a value stops at a zero byte", "[s]\r\nk=ab\0cd\r\n"s, "s", "k", "", 256, "ab\0"s, 2},
    {"the key names, each with a zero, and one more", "[s]\r\na=1\r\n;c=2\r\nx\r\nbb=\r\nccc=3\r\n",
     "s", nullptr, "", 256, "a\0bb\0ccc\0\0"s, 9},
    {"a list that fits exactly", "[s]\r\na=1\r\nbb=2\r\nccc=3\r\n", "s", nullptr, "", 10,
     "a\0bb\0ccc\0\0"s, 9},
    {"a list cut with the count size - 2", "[s]\r\na=1\r\nbb=2\r\nccc=3\r\n", "s", nullptr, "", 9,
     "a\0bb\0cc\0"s, 7},
    {"a list cut after a name", "[s]\r\na=1\r\nbb=2\r\nccc=3\r\n", "s", nullptr, "", 7,
     "a\0bb\0\0"s, 5},
    {"the list of a keyless section", "[s]\r\n; nothing\r\n[t]\r\nk=1\r\n", "s", nullptr, "d", 256,
     "\0"s, 0},
    {"the list of a missing section is the default", "[t]\r\nk=1\r\n", "s", nullptr, "", 256, "\0"s,
     0},
    {"duplicate keys are listed", "[s]\r\nk=1\r\nK=2\r\n", "s", nullptr, "", 256, "k\0K\0\0"s, 4},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ReadCase.
void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.what;
}

// WithParamInterface adds only the parameter; TestWithParam would bring in a second
// ::testing::Test base.
class ProfileReadTest : public ProfileFileTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ProfileReadTest, ReadsAsWindowsDoes) {
    const ReadCase& c = GetParam();
    Put("TEST.INI", c.file);
    const Read r = Get(c.section, c.key, c.def, c.size, Dos("TEST.INI"));
    EXPECT_EQ(r.result, c.result) << c.what;
    // Compared as whole strings, since a C string comparison would stop at the first zero of a
    // list.
    EXPECT_EQ(r.raw, c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, ProfileReadTest, ::testing::ValuesIn(kReadCases), NameFromWhat());

TEST_F(ProfileFileTest, MissingFileGivesTheDefault) {
    // The trailing blanks of the default are dropped even when there is no file to search.
    const Read r = Get("s", "k", "none  ", 256, Dos("NOFILE.INI"));
    EXPECT_EQ(r.text, "none");
    EXPECT_EQ(r.result, 4);
}

TEST_F(ProfileFileTest, BareNameMeansTheWindowsDirectory) {
    Put("TEST.INI", "[s]\r\nk=here\r\n");
    EXPECT_EQ(Get("s", "k", "", 256, "TEST.INI").text, "here");
    EXPECT_EQ(Get("s", "k", "", 256, "test.ini").text, "here");
}

TEST_F(ProfileFileTest, WinIniFunctionsReadWinIniOfTheWindowsDirectory) {
    Put("WIN.INI", "[windows]\r\nBeep=yes\r\nX=-7\r\n");
    char buffer[64];
    EXPECT_EQ(platform::ini::GetProfileString("Windows", "beep", "", buffer, sizeof buffer), 3);
    EXPECT_STREQ(buffer, "yes");
    EXPECT_EQ(platform::ini::GetProfileInt("windows", "x", 5), -7);
    EXPECT_EQ(platform::ini::GetProfileInt("windows", "missing", 5), 5);
}

TEST_F(ProfileFileTest, NullArgumentsAreSafe) {
    Put("TEST.INI", "[s]\r\nk=1\r\n");
    // Filled with x so that a call that writes nothing can be told from one that stores an empty
    // text.
    char buffer[8] = "xxxxxxx";
    EXPECT_EQ(platform::ini::GetPrivateProfileString("s", "k", nullptr, nullptr, 8,
                                                     Dos("TEST.INI").c_str()),
              0);
    EXPECT_EQ(
        platform::ini::GetPrivateProfileString("s", "k", "d", buffer, 0, Dos("TEST.INI").c_str()),
        0);
    // With size 0 not even a terminating zero is stored.
    EXPECT_EQ(buffer[0], 'x');
    // The key is missing, so the null default is used, and it counts as empty text.
    EXPECT_EQ(platform::ini::GetPrivateProfileString("s", "x", nullptr, buffer, 8,
                                                     Dos("TEST.INI").c_str()),
              0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(platform::ini::GetPrivateProfileString(nullptr, "k", "d", buffer, 8,
                                                     Dos("TEST.INI").c_str()),
              1);
    EXPECT_FALSE(
        platform::ini::WritePrivateProfileString(nullptr, "k", "v", Dos("TEST.INI").c_str()));
}

struct IntCase {
    const char* value;
    int expected;
};

void PrintTo(const IntCase& c, std::ostream* os) {
    *os << '"' << c.value << '"';
}

// "-101" is case "Minus101", "  7  " case "BlankBlank7BlankBlank".
std::string IntName(const ::testing::TestParamInfo<IntCase>& info) {
    std::string name;
    for (const char* p = info.param.value; *p != '\0'; ++p) {
        // GoogleTest takes only letters, digits and underscores in a name; a value with another
        // character needs a branch of its own here.
        name += *p == '-' ? "Minus" : *p == '+' ? "Plus" : *p == ' ' ? "Blank" : std::string(1, *p);
    }
    // An empty name is not allowed either, and the empty value is one of the cases.
    return name.empty() ? "Empty" : name;
}

class ProfileIntTest : public ProfileFileTest, public ::testing::WithParamInterface<IntCase> {};

TEST_P(ProfileIntTest, ReadsASigned16BitNumber) {
    Put("TEST.INI", std::string("[s]\r\nk=") + GetParam().value + "\r\n");
    // No case expects 99, so a default returned in place of a parsed 0 would show.
    EXPECT_EQ(platform::ini::GetPrivateProfileInt("s", "k", 99, Dos("TEST.INI").c_str()),
              GetParam().expected)
        << GetParam().value;
}

// Values wrap at 16 bits: 65435 - 65536 = -101. Digits count up to the first other character, and
// a second sign leaves no number, which gives 0 and not the default.
INSTANTIATE_TEST_SUITE_P(Cases, ProfileIntTest,
                         ::testing::Values(IntCase{"-101", -101}, IntCase{"65435", -101},
                                           IntCase{"32767", 32767}, IntCase{"32768", -32768},
                                           IntCase{"12abc", 12}, IntCase{"abc", 0}, IntCase{"", 0},
                                           IntCase{"-", 0}, IntCase{"+5", 5}, IntCase{"+1", 1},
                                           IntCase{"++1", 0}, IntCase{"+-1", 0}, IntCase{"-+1", 0},
                                           IntCase{"  7  ", 7}, IntCase{"0", 0}),
                         IntName);

TEST_F(ProfileFileTest, IntDefaultWhenTheKeyIsMissing) {
    Put("TEST.INI", "[s]\r\nk=1\r\n");
    // The default comes back unchanged, negative or not, whether the key, the section or the file
    // is missing.
    EXPECT_EQ(platform::ini::GetPrivateProfileInt("s", "x", -101, Dos("TEST.INI").c_str()), -101);
    EXPECT_EQ(platform::ini::GetPrivateProfileInt("t", "k", 3, Dos("TEST.INI").c_str()), 3);
    EXPECT_EQ(platform::ini::GetPrivateProfileInt("s", "k", 3, Dos("NONE.INI").c_str()), 3);
}

}  // namespace
