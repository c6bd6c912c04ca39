/*
 * Checks what writing to an INI file does to the real file on disk, mostly by comparing its exact
 * bytes before and after a call. Two tables drive parameterized tests: one of writes and deletions
 * that succeed, one of calls that must be refused and leave the file as it was. The single tests
 * after them cover what those tables do not show: reading back, the inode, permissions, links, the
 * case of file names, the longest section name and the user's mask. Files are planted and
 * inspected on the host side, while the calls under test reach them by DOS path or, for WIN.INI,
 * with no path at all.
 */
#include <sys/stat.h>

#include <optional>
#include <ostream>
#include <string>

#include "platform/ini/line_limit.h"
#include "profile/file_utils.h"
#include "support/case_name.h"
#include "support/profile_fixture.h"
#include "support/unprivileged.h"

namespace {

using namespace std::string_literals;

using Op = WriteOp;

// One write and its whole effect on the file. The key is null when a section is deleted, and the
// value is null for both kinds of deletion; an empty value is a real value that leaves "k=" in the
// file.
struct WriteCase {
    const char* what;
    std::optional<std::string> before;  // nullopt: no file
    Op op;
    const char* section;
    const char* key;
    const char* value;
    // Here nullopt means no file may exist afterwards, which differs from an empty string, a file
    // of zero bytes.
    std::optional<std::string> after;  // exact bytes expected on disk
};

// The s suffix keeps zero bytes inside a literal, which a plain C string would cut short. Names
// match in any case but the file's spelling stays: writing K=new over "  k = old  " gives "  k =
// new  ", blanks included. Among the mixed line ends, removing "k=1\n" from "[s]\rk=1\n\n[t]\r"
// would put the header's CR against the blank line's LF, and the two would read as one CR LF; so
// the header is expected to take the LF, giving "[s]\n\n[t]\r" with the blank line kept.
const WriteCase kWriteCases[] = {
    {"a new file", std::nullopt, Op::kSet, "s", "k", "v", "[s]\r\nk=v\r\n"s},
    {"a changed value replaces only the value's text", "[s]\r\n  k = old  \r\n;c\r\n"s, Op::kSet,
     "S", "K", "new", "[s]\r\n  k = new  \r\n;c\r\n"s},
    {"an empty value gets a value", "[s]\r\nk=\r\nj=1\r\n"s, Op::kSet, "s", "k", "v",
     "[s]\r\nk=v\r\nj=1\r\n"s},
    {"a value emptied", "[s]\r\nk=old\r\n"s, Op::kSet, "s", "k", "", "[s]\r\nk=\r\n"s},
    {"a new key after the section's last non-blank line",
     "[a]\r\nx=1\r\n; end of a\r\n\r\n[b]\r\ny=2\r\n"s, Op::kSet, "a", "z", "3",
     "[a]\r\nx=1\r\n; end of a\r\nz=3\r\n\r\n[b]\r\ny=2\r\n"s},
    {"a new key in a keyless section", "[a]\r\n\r\n[b]\r\n"s, Op::kSet, "a", "z", "",
     "[a]\r\nz=\r\n\r\n[b]\r\n"s},
    {"a new key after a last line without line end", "[a]\r\nx=1"s, Op::kSet, "a", "y", "2",
     "[a]\r\nx=1\r\ny=2\r\n"s},
    {"a new section at the end", "[a]\r\nx=1\r\n\r\n"s, Op::kSet, "b", "y", "2",
     "[a]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n"s},
    {"a new section after a last line without line end", "[a]\r\nx=1"s, Op::kSet, "b", "y", "2",
     "[a]\r\nx=1\r\n[b]\r\ny=2\r\n"s},
    {"new lines take the file's LF", "[a]\nx=1\n"s, Op::kSet, "a", "y", "2", "[a]\nx=1\ny=2\n"s},
    {"a new key after a last line without line end takes the file's LF", "[a]\nx=1"s, Op::kSet, "a",
     "y", "2", "[a]\nx=1\ny=2\n"s},
    {"a new key after a last line without line end takes the file's CR", "[a]\rx=1"s, Op::kSet, "a",
     "y", "2", "[a]\rx=1\ry=2\r"s},
    {"a new section after a last line without line end takes the file's LF", "[a]\nx=1"s, Op::kSet,
     "b", "y", "2", "[a]\nx=1\n[b]\ny=2\n"s},
    {"a new section after a last line without line end takes the file's CR", "[a]\rx=1"s, Op::kSet,
     "b", "y", "2", "[a]\rx=1\r[b]\ry=2\r"s},
    {"new lines take the file's CR", "[a]\rx=1\r"s, Op::kSet, "b", "y", "2",
     "[a]\rx=1\r[b]\ry=2\r"s},
    {"a new section goes before 0x1A and what follows stays", "[a]\r\nx=1\r\n\x1A[old]\r\nq=1\r\n"s,
     Op::kSet, "b", "y", "2", "[a]\r\nx=1\r\n[b]\r\ny=2\r\n\x1A[old]\r\nq=1\r\n"s},
    {"a new key into a file without line ends", ""s, Op::kSet, "s", "k", "v", "[s]\r\nk=v\r\n"s},
    // (FF FE would be a UTF-16 mark; FF FF begins no encoding.)
    {"other bytes stay, zero bytes and invalid UTF-8 included",
     "\xff\xff junk\0\r\n[s]\r\nk=1 \r\n\t\r\n"s, Op::kSet, "s", "k", "2",
     "\xff\xff junk\0\r\n[s]\r\nk=2 \r\n\t\r\n"s},
    {"the key's own line goes", "[a]\r\n; c\r\nx=1\r\ny=2\r\n"s, Op::kDeleteKey, "a", "X", nullptr,
     "[a]\r\n; c\r\ny=2\r\n"s},
    {"every line of a doubled key goes", "[a]\r\nx=1\r\ny=2\r\nx=3"s, Op::kDeleteKey, "a", "x",
     nullptr, "[a]\r\ny=2\r\n"s},
    {"a deleted last key leaves its header", "[a]\r\nx=1\r\n[b]\r\n"s, Op::kDeleteKey, "a", "x",
     nullptr, "[a]\r\n[b]\r\n"s},
    {"a missing key changes nothing", "[a]\r\nx=1\r\n"s, Op::kDeleteKey, "a", "q", nullptr,
     "[a]\r\nx=1\r\n"s},
    {"a key no write could make can still go", "[a]\r\n[]=1\r\n\t[b]=2\r\ny=3\r\n"s, Op::kDeleteKey,
     "a", "[]", nullptr, "[a]\r\n\t[b]=2\r\ny=3\r\n"s},
    {"deleting in a missing file creates none", std::nullopt, Op::kDeleteKey, "a", "q", nullptr,
     std::nullopt},
    {"a section goes with its lines, the blank lines between stay",
     "[a]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n; c\r\n\r\n[c]\r\n"s, Op::kDeleteSection, "B", nullptr,
     nullptr, "[a]\r\nx=1\r\n\r\n\r\n[c]\r\n"s},
    {"every section of the name goes", "[a]\r\nx=1\r\n[b]\r\n[ A ]\r\ny=2"s, Op::kDeleteSection,
     "a", nullptr, nullptr, "[b]\r\n"s},
    {"the last section goes without its line end", "[a]\r\nx=1\r\n[b]\r\ny=2"s, Op::kDeleteSection,
     "b", nullptr, nullptr, "[a]\r\nx=1\r\n"s},
    // Files that mix line ends: a change never joins a CR before it with an LF after it.
    {"a new key takes the LF of the line before it, not the file's first CR", "x\r[s]\n\n"s,
     Op::kSet, "s", "k", "v", "x\r[s]\nk=v\n\n"s},
    {"a new key takes the CR LF of the line before it", "[s]\nj=1\r\n\n[t]\n"s, Op::kSet, "s", "k",
     "v", "[s]\nj=1\r\nk=v\r\n\n[t]\n"s},
    {"a new key after a CR line keeps the CR", "[s]\nj=1\r[t]\n"s, Op::kSet, "s", "k", "v",
     "[s]\nj=1\rk=v\r[t]\n"s},
    {"a new section takes the last line's line end", "[a]\rx=1\n"s, Op::kSet, "b", "y", "2",
     "[a]\rx=1\n[b]\ny=2\n"s},
    {"a deleted key between a CR and an LF line keeps the blank line", "[s]\rk=1\n\n[t]\r"s,
     Op::kDeleteKey, "s", "k", nullptr, "[s]\n\n[t]\r"s},
    {"a deleted CR LF key between a CR and an LF line", "[s]\rk=1\r\n\nj"s, Op::kDeleteKey, "s",
     "k", nullptr, "[s]\r\n\nj"s},
    {"deleted doubled keys between a CR and an LF line", "[s]\rk=1\nk=2\n\n"s, Op::kDeleteKey, "s",
     "k", nullptr, "[s]\n\n"s},
    {"a deleted section between a CR and an LF line keeps the blank line",
     "[a]\r[b]\rk=1\n\n[c]\r"s, Op::kDeleteSection, "b", nullptr, nullptr, "[a]\n\n[c]\r"s},
};

// A failing case is named by what it tries.
void PrintTo(const WriteCase& c, std::ostream* os) {
    *os << c.what;
}

class ProfileWriteTest : public ProfileFileTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(ProfileWriteTest, ChangesOnlyWhatItMeans) {
    const WriteCase& c = GetParam();
    // Without starting contents nothing is planted, so the write meets a missing file.
    if (c.before) {
        Put("TEST.INI", *c.before);
    }
    const std::string file = Dos("TEST.INI");
    const bool ok = RunWrite(c.op, c.section, c.key, c.value, file);
    // Deleting a key that is not there, or from a file that is not there, also counts as success.
    EXPECT_TRUE(ok) << c.what;
    // "<missing>" stands for an absent file, so a file wrongly created, even an empty one, fails
    // the comparison.
    EXPECT_EQ(Disk("TEST.INI"), c.after.value_or("<missing>")) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, ProfileWriteTest, ::testing::ValuesIn(kWriteCases), NameFromWhat());

// The steps build on one another: two keys are written, one is deleted, then the whole section
// goes.
TEST_F(ProfileFileTest, WrittenValuesReadBack) {
    const std::string file = Dos("TEST.INI");
    ASSERT_TRUE(platform::ini::WritePrivateProfileString("s", "k", "v 1", file.c_str()));
    ASSERT_TRUE(platform::ini::WritePrivateProfileString("s", "empty", "", file.c_str()));
    EXPECT_EQ(Get("s", "k", "", 256, file).text, "v 1");
    // The default "d" would give a length of 1, so 0 shows that the empty key was found and not
    // taken for a missing one.
    EXPECT_EQ(Get("s", "empty", "d", 256, file).result, 0);
    ASSERT_TRUE(platform::ini::WritePrivateProfileString("s", "k", nullptr, file.c_str()));
    EXPECT_EQ(Get("s", "k", "gone", 256, file).text, "gone");
    // A null key deletes the whole section, while a null value with a key, as above, deletes just
    // that key.
    ASSERT_TRUE(platform::ini::WritePrivateProfileString("s", nullptr, nullptr, file.c_str()));
    EXPECT_EQ(Get("s", nullptr, "", 256, file).result, 0);
    // The file stays, with zero bytes, after its last section is gone.
    EXPECT_EQ(Disk("TEST.INI"), "");
}

// Comparing bytes alone would miss a file replaced by an identical copy. A replacement renamed
// into place would have another inode, so the inode is compared as well.
TEST_F(ProfileFileTest, AnEqualValueLeavesTheFileUntouched) {
    Put("TEST.INI", "[s]\n k = same \n");
    struct stat before {};
    ASSERT_EQ(::stat(Host("TEST.INI").c_str(), &before), 0);
    EXPECT_TRUE(
        platform::ini::WritePrivateProfileString("S", "k", "same", Dos("TEST.INI").c_str()));
    struct stat after {};
    ASSERT_EQ(::stat(Host("TEST.INI").c_str(), &after), 0);
    EXPECT_EQ(before.st_ino, after.st_ino);
    EXPECT_EQ(Disk("TEST.INI"), "[s]\n k = same \n");
}

TEST_F(ProfileFileTest, PermissionsStayAndLinksAreFollowed) {
    Put("REAL.INI", "[s]\r\nk=1\r\n");
    ::chmod(Host("REAL.INI").c_str(), 0640);
    // The target is relative, so it resolves in the link's own directory.
    std::filesystem::create_symlink("REAL.INI", Host("LINK.INI"));
    ASSERT_TRUE(platform::ini::WritePrivateProfileString("s", "k", "2", Dos("LINK.INI").c_str()));
    // A new file renamed over the path as given would turn the link into a regular file and leave
    // REAL.INI with the old value.
    EXPECT_TRUE(std::filesystem::is_symlink(Host("LINK.INI")));
    EXPECT_EQ(Disk("REAL.INI"), "[s]\r\nk=2\r\n");
    struct stat st {};
    ASSERT_EQ(::stat(Host("REAL.INI").c_str(), &st), 0);
    // The mask drops the file type bits and keeps the set-id and sticky bits, so none of those may
    // appear either.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(ProfileFileTest, WinIniFunctionsWriteWinIni) {
    ASSERT_TRUE(platform::ini::WriteProfileString("windows", "Beep", "no"));
    EXPECT_EQ(Disk("WIN.INI"), "[windows]\r\nBeep=no\r\n");
}

TEST_F(ProfileFileTest, AnExistingFileIsFoundInAnyCase) {
    Put("win.ini", "[windows]\r\nBeep=yes\r\n");
    ASSERT_TRUE(platform::ini::WriteProfileString("windows", "Beep", "no"));
    EXPECT_EQ(Disk("win.ini"), "[windows]\r\nBeep=no\r\n");
    // On a case-sensitive file system a second WIN.INI could appear beside win.ini; the listing
    // rules that out.
    EXPECT_EQ(WindowsDirEntries(), std::vector<std::string>{"win.ini"});
}

// Arguments of a call that must fail. A nullopt key or value is passed on as a null pointer, so a
// case without a value asks for a deletion.
struct RefusedCase {
    const char* what;
    std::string section;
    std::optional<std::string> key;
    std::optional<std::string> value;
};

// The overlong section has kMaxLineLength - 1 characters; its two brackets bring the header to
// kMaxLineLength + 1, one past the limit.
const RefusedCase kRefusedCases[] = {
    {"a line break in a key", "s", "a\r\nb"s, "v"s},
    {"a LF in a key", "s", "a\nb"s, "v"s},
    {"a line break in a value", "s", "k"s, "v\rw"s},
    {"0x1A in a value", "s", "k"s, "v\x1A"s},
    {"a line break in a section", "s\nt", "k"s, "v"s},
    {"an empty key", "s", ""s, "v"s},
    {"a blank key", "s", " \t"s, "v"s},
    {"an equals sign in a key", "s", "a=b"s, "v"s},
    {"a key beginning with a semicolon", "s", " ;k"s, "v"s},
    {"a key beginning with a bracket", "s", "[k]"s, "v"s},
    {"an empty section", "", "k"s, "v"s},
    {"a section too long for a header", std::string(platform::ini::kMaxLineLength - 1, 'x'), "k"s,
     "v"s},
    {"a value with a leading blank", "s", "k"s, " v"s},
    {"a value with a trailing blank", "s", "k"s, "v\t"s},
    {"deleting a key with an equals sign", "s", "k=1"s, std::nullopt},
};

void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.what;
}

class ProfileRefusalTest : public ProfileFileTest,
                           public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(ProfileRefusalTest, RefusesWhatWouldNotReadBack) {
    const RefusedCase& c = GetParam();
    // The contents resemble what some cases ask for: the line "k=1" has the same text as the key
    // to be deleted, and "[s\nt]" spells the section name that contains a line break. A call that
    // went ahead on such a match would change these bytes.
    const std::string before = "[s]\r\nk=1\r\n[s\nt]\r\n";
    Put("TEST.INI", before);
    EXPECT_FALSE(platform::ini::WritePrivateProfileString(
        c.section.c_str(), c.key ? c.key->c_str() : nullptr, c.value ? c.value->c_str() : nullptr,
        Dos("TEST.INI").c_str()))
        << c.what;
    EXPECT_EQ(Disk("TEST.INI"), before) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, ProfileRefusalTest, ::testing::ValuesIn(kRefusedCases),
                         NameFromWhat());

TEST_F(ProfileFileTest, TheLongestSectionNameIsAccepted) {
    // With its brackets this name makes a header of 253 + 2 = 255 characters.
    const std::string name(253, 'x');
    ASSERT_TRUE(
        platform::ini::WritePrivateProfileString(name.c_str(), "k", "v", Dos("T.INI").c_str()));
    EXPECT_EQ(Get(name.c_str(), "k", "", 256, Dos("T.INI")).text, "v");
}

// A file the program creates gets the permissions the user's mask allows, no more and no less.
TEST_F(ProfileFileTest, NewFilesTakeTheUsersMask) {
    Put("SRC.INI", "[s]\r\n");
    // The mask belongs to the whole process, so it is changed in a child and the other tests keep
    // theirs.
    const int result = RunInChild([] {
        ::umask(027);
        const bool made =
            platform::ini::WritePrivateProfileString("s", "k", "v", "C:\\WINDOWS\\NEW.INI") &&
            profile::CopyFile("C:\\WINDOWS\\SRC.INI", "C:\\WINDOWS\\SRC.BAK");
        // Setting the mask returns the previous one, so this also checks that neither call left a
        // different mask behind. The child reports success as 0.
        return made && ::umask(027) == 027 ? 0 : 1;
    });
    EXPECT_EQ(result, 0);
    for (const char* name : {"NEW.INI", "SRC.BAK"}) {
        struct stat st {};
        ASSERT_EQ(::stat(Host(name).c_str(), &st), 0) << name;
        // Read and write for everyone, less the mask, is 0666 & ~027 = 0640. The written file and
        // the copied one must both come to this.
        EXPECT_EQ(st.st_mode & 07777, 0640u) << name;
    }
}

}  // namespace
