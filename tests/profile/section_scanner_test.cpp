/*
 * Checks how section headers are found, counted and fetched, through CountSections, GetSection and
 * AllSectionHeaders. Tables of single lines, whole files and encoded texts state which headers are
 * expected; random files then compare the one-pass list with a loop over numbered calls. Several
 * tests also go through the profile functions, because a listed header is only useful if its
 * section can be read and written by name. Files are rewritten between calls in places, so the
 * results must follow the file and not an earlier listing.
 */
#include "profile/section_scanner.h"

#include <ostream>
#include <random>
#include <string>

#include "platform/ini/line_limit.h"
#include "platform/ini/profile_lists.h"
#include "support/case_name.h"
#include "support/profile_fixture.h"
#include "support/utf16_file.h"

namespace {

using namespace std::string_literals;

constexpr std::size_t kLine = platform::ini::kMaxLineLength;

// One line of text and the header expected from it; the what text labels the case in test output.
struct HeaderCase {
    const char* what;
    std::string line;
    std::optional<std::string> header;  // what GetSection gives; nullopt: no header line
};

// Spaces before "[" are skipped, but a tab or other text there means no header. The header runs to
// the last "]" within the first kLine characters, so "[a] x [b]" is one header and a bracket
// further out is ignored. A header of exactly kLine characters counts, and one character more
// leaves it without a closing bracket. The name may be a blank but not empty.
const HeaderCase kHeaderCases[] = {
    {"a header", "[boot]", "[boot]"s},
    {"after blanks", "   [386Enh]", "[386Enh]"s},
    {"a comment after it", "[fonts] ; comment", "[fonts]"s},
    {"brackets inside", "[a] x [b]", "[a] x [b]"s},
    {"a blank name", "[ ]", "[ ]"s},
    {"an empty name", "[]", std::nullopt},
    {"brackets reversed", "][", std::nullopt},
    {"a commented header", ";[old]", std::nullopt},
    {"after a tab", "\t[boot]", std::nullopt},
    {"a value in brackets", "key=[value]", std::nullopt},
    {"a commented header after a blank", " ;[old]", std::nullopt},
    {"no closing bracket", "[boot", std::nullopt},
    {"no opening bracket", "boot]", std::nullopt},
    {"double brackets", "[[x]]", "[[x]]"s},
    {"a name of 253", "[" + std::string(253, 'a') + "]", "[" + std::string(253, 'a') + "]"},
    {"a name longer than 255", "[" + std::string(300, 'a') + "]",
     "[" + std::string(300, 'a') + "]"},
    {"the closing bracket at the line limit", "[" + std::string(kLine - 2, 'a') + "]",
     "[" + std::string(kLine - 2, 'a') + "]"},
    {"a long line without an opening bracket", std::string(299, 'a') + "]", std::nullopt},
    {"the closing bracket past the line limit", "[" + std::string(kLine - 1, 'a') + "]",
     std::nullopt},
    {"a later bracket is not examined", "[a]" + std::string(kLine, ' ') + "]", "[a]"s},
};

// GoogleTest calls this to print a parameter, so a failure shows the label instead of the raw
// bytes of the struct.
void PrintTo(const HeaderCase& c, std::ostream* os) {
    *os << c.what;
}

class HeaderTestTest : public ProfileFileTest, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(HeaderTestTest, RecognisesExactlyTheHeaderLines) {
    const HeaderCase& c = GetParam();
    // The key k stands on both sides of the tested line. If that line is a header, its section
    // holds k=2, while k=1 comes before any section.
    Put("ONE.INI", "k=1\r\n" + c.line + "\r\nk=2\r\n");
    const std::string file = Dos("ONE.INI");
    EXPECT_EQ(profile::CountSections(file), c.header ? 1 : 0) << c.line;
    EXPECT_EQ(profile::GetSection(file, 1), c.header.value_or("")) << c.line;
    // The profile functions see the same header, by its name.
    if (c.header) {
        // Only the outer brackets are dropped: "[a] x [b]" gives the name "a] x [b", and reading k
        // from that section must give 2.
        const std::string name = c.header->substr(1, c.header->size() - 2);
        EXPECT_EQ(Get(name.c_str(), "k", "none", 16, file).text, "2") << c.line;
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, HeaderTestTest, ::testing::ValuesIn(kHeaderCases), NameFromWhat());

TEST_F(ProfileFileTest, ScannerListsHeadersInFileOrderWithDuplicates) {
    // Expects four headers: the repeated [windows] counts twice, ;[no] is a comment, and [boot] is
    // listed without its blanks and the text after it. Numbers run from 1, so 0 and 5 give an
    // empty string.
    Put("S.INI", "[windows]\r\nk=1\r\n[desktop]\r\n;[no]\r\n  [boot]  x\r\n[windows]\r\n");
    const std::string file = Dos("S.INI");
    EXPECT_EQ(profile::CountSections(file), 4);
    EXPECT_EQ(profile::GetSection(file, 1), "[windows]");
    EXPECT_EQ(profile::GetSection(file, 3), "[boot]");
    EXPECT_EQ(profile::GetSection(file, 4), "[windows]");
    EXPECT_EQ(profile::GetSection(file, 5), "");
    EXPECT_EQ(profile::GetSection(file, 0), "");
}

struct FileCase {
    const char* what;
    std::string bytes;
    int count;
};

// CR, LF and CR LF all end a line, and the byte 0x1A ends the text: [b] just before it counts, [c]
// after it does not. With kLine opening brackets the "]" is character kLine + 1, so that line is
// no header and only [x] remains, whereas 300 of them still make one.
const FileCase kFileCases[] = {
    {"an empty file", "", 0},
    {"only comments and keys", ";[a]\r\nk=[b]\r\nx\r\n", 0},
    {"LF line ends", "[a]\nk=1\n[b]\n", 2},
    {"CR line ends", "[a]\rk=1\r[b]", 2},
    {"headers after 0x1A", "[a]\r\n[b]\x1A\r\n[c]\r\n", 2},
    {"a last line without a line end", "k=1\r\n[a]", 1},
    {"a line whose ] stands past the limit", std::string(kLine, '[') + "]\r\n[x]\r\n", 1},
    {"a 300-character header", std::string(300, '[') + "]\r\n[x]\r\n", 2},
};

void PrintTo(const FileCase& c, std::ostream* os) {
    *os << c.what;
}

// A fixture of its own is needed for this table, since WithParamInterface fixes the parameter type
// of a fixture.
class ScannerFileTest : public ProfileFileTest, public ::testing::WithParamInterface<FileCase> {};

TEST_P(ScannerFileTest, CountsTheHeaderLines) {
    Put("F.INI", GetParam().bytes);
    EXPECT_EQ(profile::CountSections(Dos("F.INI")), GetParam().count) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Files, ScannerFileTest, ::testing::ValuesIn(kFileCases), NameFromWhat());

TEST_F(ProfileFileTest, ScannerOfAMissingFile) {
    EXPECT_EQ(profile::CountSections(Dos("NONE.INI")), 0);
    EXPECT_EQ(profile::GetSection(Dos("NONE.INI"), 1), "");
    EXPECT_TRUE(profile::AllSectionHeaders(Dos("NONE.INI")).empty());
    // A directory in place of the file counts as having no sections.
    std::filesystem::create_directory(Host("DIR.INI"));
    EXPECT_EQ(profile::CountSections(Dos("DIR.INI")), 0);
}

TEST_F(ProfileFileTest, ScannerWinIniForm) {
    Put("WIN.INI", "[windows]\r\n[fonts]\r\n");
    // The forms without a file name read WIN.INI.
    EXPECT_EQ(profile::CountSections(), 2);
    EXPECT_EQ(profile::GetSection(2), "[fonts]");
    EXPECT_EQ(profile::AllSectionHeaders(), (std::vector<std::string>{"[windows]", "[fonts]"}));
}

// GetSection keeps the headers of the file it lists between calls: a change to the file, the
// same size and at once, or another file asked for in between, is seen by the next call.
TEST_F(ProfileFileTest, GetSectionSeesTheFileAsItStandsAtEachCall) {
    Put("L.INI", "[a]\r\n[b]\r\n");
    Put("M.INI", "[m]\r\n");
    const std::string file = Dos("L.INI");
    EXPECT_EQ(profile::GetSection(file, 1), "[a]");
    EXPECT_EQ(profile::GetSection(file, 2), "[b]");
    // Number 2 was asked for just before this rewrite, so headers kept from then would answer [b]
    // instead of [d].
    Put("L.INI", "[c]\r\n[d]\r\n");
    EXPECT_EQ(profile::GetSection(file, 2), "[d]");
    EXPECT_EQ(profile::GetSection(Dos("M.INI"), 1), "[m]");
    EXPECT_EQ(profile::GetSection(file, 1), "[c]");
    // The section e does not exist yet, so the write appends it and it becomes number 3. This
    // change comes from the profile functions and not from Put.
    ASSERT_TRUE(platform::ini::WritePrivateProfileString("e", "k", "1", file.c_str()));
    EXPECT_EQ(profile::GetSection(file, 3), "[e]");
    EXPECT_EQ(profile::GetSection(file, 4), "");
    // Once the file is gone, the headers kept from it must not be given any more.
    std::filesystem::remove(Host("L.INI"));
    EXPECT_EQ(profile::GetSection(file, 1), "");
}

// Random files of header-like, key and junk lines with every kind of line end, and lines that
// cross the scanner's block boundaries.
std::string RandomFile(std::mt19937& random) {
    // The pieces mix headers, near misses and the byte 0x1A, after which nothing more is listed.
    // The 70000-character piece far exceeds the other lines.
    static const std::string kPieces[] = {"[a]",
                                          "  [B]",
                                          "\t[c]",
                                          "[]",
                                          "[ ]",
                                          ";[d]",
                                          "k=[e]",
                                          "[f] ; x",
                                          "][",
                                          "[g",
                                          "key=value",
                                          "",
                                          " ",
                                          "\x1A",
                                          "[" + std::string(270, 'h') + "]",
                                          std::string(70000, 'x'),
                                          "[" + std::string(250, 'i') + "]"};
    // The last two ends also produce empty lines, since a lone CR or LF ends a line by itself.
    static const std::string kEnds[] = {"\r\n", "\n", "\r", "\n\r", "\r\r\n"};
    std::uniform_int_distribution<std::size_t> piece(0, std::size(kPieces) - 1);
    std::uniform_int_distribution<std::size_t> end(0, std::size(kEnds) - 1);
    std::uniform_int_distribution<int> lines(0, 60);
    std::string text;
    for (int n = lines(random); n > 0; --n) {
        text += kPieces[piece(random)];
        // Without a line end the next piece joins this one, which can make a header out of two
        // parts: "[g" followed by "[a]" reads as "[g[a]".
        if (random() % 40 == 0) {
            continue;  // two pieces on one line
        }
        text += kEnds[end(random)];
    }
    return text;
}

TEST_F(ProfileFileTest, OnePassListingGivesWhatTheLoopGives) {
    std::mt19937 random(7);
    const std::string file = Dos("R.INI");
    for (int round = 0; round < 60; ++round) {
        Put("R.INI", RandomFile(random));
        std::vector<std::string> loop;
        // Builds the reference list through the numbered calls, from 1 to the count, so an error
        // in the count would also make the two lists differ.
        const int n = profile::CountSections(file);
        for (int i = 1; i <= n; ++i) {
            loop.push_back(profile::GetSection(file, i));
        }
        ASSERT_EQ(profile::AllSectionHeaders(file), loop) << "round " << round;
        // Every header the scanner lists can be addressed by the profile functions.
        for (const std::string& header : loop) {
            const std::string name = header.substr(1, header.size() - 2);
            char buffer[4];
            // A refused write is accepted only for a name that holds a CR or LF.
            EXPECT_TRUE(platform::ini::WritePrivateProfileString(name.c_str(), "probe", "1",
                                                                 file.c_str()) ||
                        name.find_first_of("\r\n") != std::string::npos)
                << header;
            // The result is the number of characters copied without the terminating zero, so the
            // value "1" gives 1. A key that was not found would give the empty default and 0.
            EXPECT_EQ(platform::ini::GetPrivateProfileString(name.c_str(), "probe", "", buffer,
                                                             sizeof buffer, file.c_str()),
                      1)
                << header;
        }
        // A probe whose section was not found would have been appended under a new header, so an
        // unchanged count shows that the writes went into existing sections.
        EXPECT_EQ(profile::CountSections(file), n) << "a write added or lost a header";
    }
}

}  // namespace

namespace {

// Holds the raw bytes of a file and the headers expected from it, in UTF-8 whatever the encoding
// of the file.
struct EncodedCase {
    const char* what;
    std::string file;
    std::vector<std::string> headers;
};

// Literals with zero bytes carry the s suffix, because a string built from a plain literal would
// stop at the first zero. The name with U+010D is split in two, as \x8D would otherwise take the
// following "ec" as more hex digits. The examined length starts after a UTF-8 mark: a header of
// exactly kScannedLineLength characters is listed even behind the three mark bytes, while one
// character more is too long without a mark. A half unit at the end of UTF-16 text is dropped.
const EncodedCase kEncodedCases[] = {
    {"UTF-16LE",
     Utf16Le(u"[boot]\r\nk=1\r\n  [\u010dech]\r\n;[no]\r\n"),
     {"[boot]",
      "[\xC4\x8D"
      "ech]"}},
    {"UTF-16BE, LF", "\xFE\xFF\0[\0a\0]\0\n\0[\0b\0]"s, {"[a]", "[b]"}},
    {"UTF-16: U+001A ends the text", Utf16Le(u"[a]\r\n\x1A[b]\r\n"), {"[a]"}},
    {"UTF-16: an odd last byte", Utf16Le(u"[a]") + "]", {"[a]"}},
    {"UTF-16: a mark and nothing else", "\xFF\xFE"s, {}},
    {"UTF-8: the mark is no part of the first line",
     "\xEF\xBB\xBF[first]\r\n[second]\r\n"s,
     {"[first]", "[second]"}},
    {"UTF-8: the whole examined length after the mark",
     "\xEF\xBB\xBF[" + std::string(platform::ini::kScannedLineLength - 2, 'a') + "]\r\n",
     {"[" + std::string(platform::ini::kScannedLineLength - 2, 'a') + "]"}},
    {"a name with a zero byte is listed by neither", "[a\0b]\r\nk=1\r\n[c]\r\n"s, {"[c]"}},
    {"plain headers but one with a blank after the name",
     "[a]\r\n[b\t]\r\n[c]\r\n",
     {"[a]", "[b\t]", "[c]"}},
    {"plain headers but one with a blank before the name",
     "[a]\r\n[ b]\r\n[c]\r\n",
     {"[a]", "[ b]", "[c]"}},
    {"plain headers but one with spaces before it",
     "[a]\r\n  [b]\r\n[c]\r\n",
     {"[a]", "[b]", "[c]"}},
    {"plain headers but one with a zero byte", "[a]\r\n[b\0]\r\n[c]\r\n"s, {"[a]", "[c]"}},
    {"CR, LF and CR LF, and 0x1A ends the text",
     "[a]\r[b]\n[c]\r\n\r\n[d]\x1A\r\n[e]\r\n"s,
     {"[a]", "[b]", "[c]", "[d]"}},
    {"no mark: the examined length of the first line",
     "[" + std::string(platform::ini::kScannedLineLength - 1, 'a') + "]\r\n",
     {}},
};

void PrintTo(const EncodedCase& c, std::ostream* os) {
    *os << c.what;
}

class EncodedScanTest : public ProfileFileTest,
                        public ::testing::WithParamInterface<EncodedCase> {};

TEST_P(EncodedScanTest, ListsTheHeadersTheProfileFunctionsSee) {
    const EncodedCase& c = GetParam();
    Put("U.INI", c.file);
    const std::string file = Dos("U.INI");
    EXPECT_EQ(profile::AllSectionHeaders(file), c.headers) << c.what;
    // The engine's own list, where it holds a copy (not of an empty UTF-16 text).
    if (const auto held = platform::ini::ProfileSectionHeaders(file.c_str())) {
        EXPECT_EQ(*held, c.headers) << c.what;
    }
    EXPECT_EQ(profile::CountSections(file), static_cast<int>(c.headers.size())) << c.what;
    for (std::size_t i = 0; i < c.headers.size(); ++i) {
        // Vector positions start at 0 and section numbers at 1, hence the added one.
        EXPECT_EQ(profile::GetSection(file, static_cast<int>(i) + 1), c.headers[i]) << c.what;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, EncodedScanTest, ::testing::ValuesIn(kEncodedCases),
                         NameFromWhat());

}  // namespace
