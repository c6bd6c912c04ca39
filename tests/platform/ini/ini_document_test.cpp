// The document's index of its sections: each header's text as the lists show it, taken from
// the index, is the one the header test finds on its line; and a section is found by its name
// alike before and after the document builds its lookup of the names.

#include "platform/ini/ini_document.h"

#include <algorithm>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ini/ini_text.h"
#include "platform/ini/section_header.h"
#include "support/case_name.h"

namespace {

using namespace std::string_literals;
using platform::ini::IniDocument;

// The header test applied to each section's line on its own: the text from the first "[" to
// the last "]".
std::vector<std::string> HeadersByLine(const IniDocument& doc) {
    const std::string_view text = std::string_view(doc.Bytes()).substr(0, doc.LogicalEnd());
    std::vector<std::string> headers;
    for (const IniDocument::Section& s : doc.Sections()) {
        const std::size_t end = text.find_first_of("\r\n", s.headerStart);
        const std::string_view line = text.substr(s.headerStart, end - s.headerStart);
        const auto span = platform::ini::FindSectionHeader(line);
        headers.emplace_back(span ? line.substr(span->first, span->last - span->first + 1)
                                  : "not a header: " + std::string(line));
    }
    return headers;
}

std::vector<std::string> HeaderTexts(const IniDocument& doc) {
    std::vector<std::string> headers;
    for (const IniDocument::Section& s : doc.Sections()) {
        headers.emplace_back(doc.HeaderText(s));
    }
    return headers;
}

struct HeaderCase {
    const char* what;
    std::string file;
    std::vector<std::string> headers;
    bool plain = false;  // every header "[" name "]" from the start of its line
};

const HeaderCase kHeaderCases[] = {
    {"plain", "[a]\r\nk=1\r\n[b]\r\n", {"[a]", "[b]"}, true},
    {"spaces before the bracket", "   [a]\n", {"[a]"}},
    {"one header of many with spaces before it",
     "[a]\n[b]\n [c]\n[d]\n",
     {"[a]", "[b]", "[c]", "[d]"}},
    {"blanks inside the brackets", "[ \t a b \t]\n", {"[ \t a b \t]"}},
    {"a blank after the name", "[a]\n[b ]\n", {"[a]", "[b ]"}},
    {"a name of blanks only", "[  ]\n[\t]\n", {"[  ]", "[\t]"}},
    {"text after the last bracket", "[a] ; note\n", {"[a]"}, true},
    {"a later bracket ends the header", "[a] x ]\n[b]]\n", {"[a] x ]", "[b]]"}},
    {"a bracket inside the name", "[b]]\n[c[d]\n", {"[b]]", "[c[d]"}, true},
    {"blanks before a later bracket", "[a]  ]  \n", {"[a]  ]"}},
    {"a zero byte in the name", "[a\0b]\n"s, {"[a\0b]"s}},
    {"the last line without a line end", "k=1\r[a]", {"[a]"}, true},
    {"a header past 0x1A is none", "[a]\n\x1A[b]\n", {"[a]"}, true},
    {"no header at all", "k=1\n", {}, true},
    {"UTF-8 mark", "\xEF\xBB\xBF [a]\n", {"[a]"}},
    {"UTF-8 mark, the bracket right after it", "\xEF\xBB\xBF[a]\n", {"[a]"}, true},
};

// Where every header is plain, its text is the bytes from its start to just past its name.
void ExpectPlainHeadersAsTheirBytes(const IniDocument& doc) {
    if (!doc.PlainHeaders()) {
        return;
    }
    for (const IniDocument::Section& s : doc.Sections()) {
        ASSERT_EQ(
            doc.HeaderText(s),
            std::string_view(doc.Bytes()).substr(s.headerStart, s.nameEnd - s.headerStart + 1));
    }
}

void PrintTo(const HeaderCase& c, std::ostream* os) {
    *os << c.what;
}

class HeaderTextTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(HeaderTextTest, IsWhatTheHeaderTestFindsOnTheLine) {
    const HeaderCase& c = GetParam();
    const IniDocument doc{std::string(c.file)};
    EXPECT_EQ(HeaderTexts(doc), c.headers);
    EXPECT_EQ(HeaderTexts(doc), HeadersByLine(doc));
    EXPECT_EQ(doc.PlainHeaders(), c.plain);
    ExpectPlainHeadersAsTheirBytes(doc);
}

INSTANTIATE_TEST_SUITE_P(Files, HeaderTextTest, ::testing::ValuesIn(kHeaderCases), NameFromWhat());

// Lines of brackets, blanks, letters and line ends in any order.
std::string RandomFile(std::mt19937& random) {
    static const char kPieces[] = "[[]]  \t\tab=;\r\n\n\0";
    std::uniform_int_distribution<std::size_t> piece(0, sizeof kPieces - 2);
    std::uniform_int_distribution<int> length(0, 400);
    std::string file;
    for (int n = length(random); n > 0; --n) {
        file += kPieces[piece(random)];
    }
    return file;
}

TEST(HeaderTextTest, RandomFilesGiveWhatTheHeaderTestFinds) {
    std::mt19937 random(27);
    for (int round = 0; round < 2000; ++round) {
        const IniDocument doc{RandomFile(random)};
        ASSERT_EQ(HeaderTexts(doc), HeadersByLine(doc)) << "round " << round;
        ExpectPlainHeadersAsTheirBytes(doc);
        if (::testing::Test::HasFatalFailure()) {
            FAIL() << "round " << round;
        }
    }
}

// Names asked for many times over, so that the later answers come from the lookup: each is
// the first section of that name, without regard to case and blanks, or none.
TEST(FindSectionTest, AnswersAlikeBeforeAndAfterTheLookupIsBuilt) {
    const IniDocument doc{
        "[a]\r\n[B]\r\n[ b ]\r\n[c]\r\n[A]\r\n[d\0e]\r\n"
        "[@AZ[`az{ Long Name Past Eight Letters]\r\n[\xC1]\r\n"s};
    const auto& sections = doc.Sections();
    ASSERT_EQ(sections.size(), 8U);
    struct Ask {
        std::string name;
        const IniDocument::Section* found;
    };
    const std::vector<Ask> asks = {
        {"a", &sections[0]},  {" A\t", &sections[0]}, {"b", &sections[1]},
        {"B", &sections[1]},  {"c", &sections[3]},    {"d\0e"s, &sections[5]},
        {"missing", nullptr}, {"", nullptr},          {"d", nullptr},
    };
    for (int round = 0; round < 4; ++round) {
        for (const Ask& ask : asks) {
            EXPECT_EQ(doc.FindSection(ask.name), ask.found) << ask.name << " round " << round;
        }
    }
}

}  // namespace

namespace {

// Names of every length up to three words, found by their other case once the lookup is built:
// the name's hash takes its last bytes apart from its whole words.
TEST(FindSectionTest, FindsNamesOfEveryLengthWithoutRegardToCase) {
    std::string file;
    std::vector<std::string> names;
    for (std::size_t n = 1; n <= 24; ++n) {
        std::string name;
        for (std::size_t i = 0; i < n; ++i) {
            name += static_cast<char>((i % 2 == 0 ? 'A' : 'a') + (n + i) % 26);
        }
        names.push_back(name);
        file += "[" + name + "]\r\nk=" + std::to_string(n) + "\r\n";
    }
    const IniDocument doc{std::move(file)};
    for (int round = 0; round < 2; ++round) {
        for (std::size_t n = 1; n <= names.size(); ++n) {
            std::string other = names[n - 1];
            for (char& c : other) {
                c = static_cast<char>(c ^ 0x20);
            }
            const IniDocument::Section* s = doc.FindSection(other);
            ASSERT_NE(s, nullptr) << other;
            EXPECT_EQ(doc.SectionName(*s), names[n - 1]);
            EXPECT_EQ(doc.FindSection(other + "x"), nullptr) << other;
        }
    }
}

}  // namespace

namespace {

// A large text's headers, found in two parts at once, are those of a walk over every line of
// it: whichever byte of a line the middle of the text falls on, whatever ends the lines, and
// wherever a 0x1A ends the text.
struct FoundHeader {
    std::size_t start;
    std::string_view text;
    bool operator==(const FoundHeader&) const = default;
};

std::vector<FoundHeader> HeadersOfEveryLine(std::string_view bytes, bool& plain) {
    const std::string_view text = platform::ini::LogicalText(bytes);
    std::vector<FoundHeader> found;
    plain = true;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t end = std::min(text.find_first_of("\r\n", pos), text.size());
        const std::string_view line = text.substr(pos, end - pos);
        if (const auto span = platform::ini::FindSectionHeader(line)) {
            const std::string_view header = line.substr(span->first, span->last - span->first + 1);
            found.push_back({pos, header});
            const std::string_view name =
                platform::ini::TrimBlanks(header.substr(1, header.size() - 2));
            plain =
                plain && span->first == 0 && span->addressable && name.size() + 2 == header.size();
        }
        pos = end + (text.substr(end, 2) == "\r\n" ? 2 : 1);
    }
    return found;
}

std::vector<FoundHeader> HeadersIndexed(const IniDocument& doc) {
    std::vector<FoundHeader> found;
    for (const IniDocument::Section& s : doc.Sections()) {
        found.push_back({s.headerStart, doc.HeaderText(s)});
    }
    return found;
}

struct LargeCase {
    const char* what;
    std::string lineEnd;
    // Put into the text at a fraction of its size, replacing as many bytes.
    std::vector<std::pair<double, std::string>> changes;
};

void PrintTo(const LargeCase& c, std::ostream* os) {
    *os << c.what;
}

class LargeTextTest : public ::testing::TestWithParam<LargeCase> {};

TEST_P(LargeTextTest, HasTheHeadersOfEveryLine) {
    const LargeCase& c = GetParam();
    std::string base;
    for (int i = 0; base.size() < (std::size_t{9} << 19); ++i) {
        base += "[s" + std::to_string(100000 + i) + "]" + c.lineEnd + "k=1" + c.lineEnd;
    }
    for (const auto& [at, change] : c.changes) {
        base.replace(static_cast<std::size_t>(at * static_cast<double>(base.size())), change.size(),
                     change);
    }
    // Each length of a first line puts the middle on another byte of the lines around it:
    // every byte of them in the first case, a few in the others.
    const std::size_t period = 8 + 3 + 2 * c.lineEnd.size() + 2;
    const bool everyByte = std::string_view(c.what) == "CrLf";
    for (std::size_t lead = 0; lead < period; lead += everyByte ? 1 : 5) {
        const std::string text = std::string(lead, ';') + c.lineEnd + base;
        const IniDocument doc{std::string(text)};
        bool plain = true;
        const std::vector<FoundHeader> expected = HeadersOfEveryLine(text, plain);
        ASSERT_FALSE(expected.empty());
        ASSERT_EQ(HeadersIndexed(doc), expected) << "lead " << lead;
        EXPECT_EQ(doc.PlainHeaders(), plain) << "lead " << lead;
        EXPECT_EQ(doc.LogicalEnd(), platform::ini::LogicalText(text).size()) << "lead " << lead;
        EXPECT_EQ(doc.LineEnd(), c.lineEnd) << "lead " << lead;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LargeTextTest,
    ::testing::Values(
        LargeCase{"CrLf", "\r\n", {}}, LargeCase{"Lf", "\n", {}}, LargeCase{"Cr", "\r", {}},
        LargeCase{"EndOfFileInTheEarlierHalf", "\r\n", {{0.25, "\x1A"}}},
        LargeCase{"EndOfFileInTheLaterHalf", "\r\n", {{0.75, "\x1A"}}},
        LargeCase{"EndOfFileAtTheMiddle", "\r\n", {{0.5, "\x1A"}}},
        LargeCase{"BlanksInABracketOfTheLaterHalf", "\r\n", {{0.75, "\r\n[ b]\r\n"}}},
        LargeCase{"BlanksInABracketOfTheEarlierHalf", "\r\n", {{0.25, "\r\n[b ]\r\n"}}},
        LargeCase{"HeadersAtTheMiddle", "\r\n", {{0.5, "\r\n[m]\r\n[n]\r\n  [o]\r\n"}}}),
    [](const ::testing::TestParamInfo<LargeCase>& c) { return std::string(c.param.what); });

}  // namespace
