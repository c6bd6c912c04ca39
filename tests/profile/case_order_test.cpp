// The order of the sorted lists, and the sort of a long list by keys of the names' first
// characters: on every table of names it gives what a stable sort by lower-cased bytes gives,
// equal names in the order given.
#include "profile/case_order.h"

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace {

using Span = profile::NameList::Span;

// The order written plainly: ASCII letters lower-cased, bytes compared unsigned, a name that
// begins another first.
std::string Lowered(std::string_view name) {
    std::string out(name);
    for (char& c : out) {
        c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return out;
}

TEST(CaseOrderTest, FoldsLettersToLowerCaseAndPutsABeginningFirst) {
    EXPECT_TRUE(profile::CaseLess("[_z]", "[a]"));  // '_' before the letters
    EXPECT_TRUE(profile::CaseLess("[fonts]", "[FontSubstitutes]"));
    EXPECT_TRUE(profile::CaseLess("ab", "ABC"));
    EXPECT_FALSE(profile::CaseLess("ABC", "ab"));
    EXPECT_TRUE(profile::CaseLess("", "a"));
    EXPECT_TRUE(profile::CaseLess("z", "\xE9"));  // bytes above 0x7F after ASCII
    EXPECT_FALSE(profile::CaseLess("Boot", "bOOT"));
    EXPECT_TRUE(profile::CaseEqual("Boot", "bOOT"));
    EXPECT_FALSE(profile::CaseEqual("\xE9", "\xC9"));  // only ASCII letters fold
}

struct SortCase {
    const char* name;
    std::vector<std::string> stems;  // each name is a stem, often with a number after it
    std::size_t count;
    bool numbered = true;
    // Names put in at these places, after the others are made.
    std::vector<std::pair<std::size_t, std::string>> odd = {};
};

void PrintTo(const SortCase& c, std::ostream* os) {
    *os << c.name;
}

class SortByCaseTest : public ::testing::TestWithParam<SortCase> {};

TEST_P(SortByCaseTest, GivesTheStableSortOfTheLoweredNames) {
    const SortCase& c = GetParam();
    std::mt19937 random(27);
    std::string text;
    std::vector<Span> spans;
    for (std::size_t i = 0; i < c.count; ++i) {
        std::string name = c.stems[random() % c.stems.size()];
        if (c.numbered && random() % 3 != 0) {
            name += std::to_string(random() % 1000);
        }
        if (c.numbered && random() % 7 == 0) {
            name = Lowered(name);
        }
        for (const auto& [at, oddName] : c.odd) {
            if (at == i) {
                name = oddName;
            }
        }
        spans.push_back(
            Span{static_cast<std::uint32_t>(text.size()), static_cast<std::uint32_t>(name.size())});
        text += name;
        text += "\r\n";  // as between headers in a file
    }
    const auto nameOf = [&text](const Span& s) { return Lowered(text.substr(s.start, s.size)); };
    std::vector<Span> expected = spans;
    std::stable_sort(expected.begin(), expected.end(),
                     [&](const Span& a, const Span& b) { return nameOf(a) < nameOf(b); });
    profile::SortByCase(text, spans);
    ASSERT_EQ(spans.size(), expected.size());
    for (std::size_t i = 0; i < spans.size(); ++i) {
        // The same place in the text, not just an equal name: equal names stay in their order.
        ASSERT_EQ(spans[i].start, expected[i].start)
            << i << ": " << text.substr(spans[i].start, spans[i].size) << " where "
            << text.substr(expected[i].start, expected[i].size) << " belongs";
        ASSERT_EQ(spans[i].size, expected[i].size) << i;
    }
}

const std::string kLongPrefix = "[a section name longer than any key reaches ";

INSTANTIATE_TEST_SUITE_P(
    Tables, SortByCaseTest,
    ::testing::Values(
        SortCase{"FewNames", {"[boot]", "[Windows]", "[BOOT]", "[386Enh]", "[_z]", "[fonts]"}, 40},
        SortCase{"HeadersOfOneStem", {"[Section", "[SECTION", "[section"}, 3000},
        SortCase{"CaseAndBeginnings",
                 {"[boot]", "[Boot", "[BOOT]", "[boot", "[bo", "[b", "[", "[Windows]", "[win"},
                 3000},
        SortCase{"BytesBetweenTheCases",
                 {"[_", "[a_", "[A[", "[a]", "[^", "[`", "[\\", "[Z", "[z", "[@", "[{"},
                 2000},
        SortCase{"BytesAboveAscii",
                 {"[\xE9t\xE9]", "[\xC3\xA9]", "[\xC9T\xC9]", "[e", "[E", "[\xFF", "[\x80"},
                 2000},
        SortCase{"EmptyNamesAndControlBytes",
                 {"", "", "\t", " ", std::string("a\0b", 3), std::string("a\0", 2), "a", "A"},
                 2000},
        SortCase{"LongCommonPrefix",
                 {kLongPrefix + "Alpha", kLongPrefix + "alpha", kLongPrefix + "Beta",
                  kLongPrefix + "b", kLongPrefix, kLongPrefix + "ALPHA]"},
                 3000},
        SortCase{"DifferencesPastTheKey",
                 {"[a" + kLongPrefix + "Alpha", "[A" + kLongPrefix + "alpha",
                  "[a" + kLongPrefix + "Beta", "[A" + kLongPrefix, "[b" + kLongPrefix + "b",
                  "[B" + kLongPrefix + "ALPHA]", "[a" + kLongPrefix.substr(0, 20)},
                 3000},
        SortCase{"EveryByteValue",
                 [] {
                     std::vector<std::string> stems;
                     for (int b = 0; b < 256; ++b) {
                         stems.push_back(std::string("[k") + static_cast<char>(b));
                         stems.push_back(std::string(1, static_cast<char>(b)));
                     }
                     return stems;
                 }(),
                 5000},
        SortCase{"EqualWithoutRegardToCase", {"[Same]", "[SAME]", "[same]"}, 1000},
        // Characters alike in every name between others that differ: the digits they give
        // are the same in every key.
        SortCase{"ARunAlikeInTheMiddle", {"[a______", "[B______", "[b______", "[c______"}, 3000},
        // Long lists, whose keys are planned from some of the names and made in two halves: a
        // name none of those shows the way of, put where the plan does not look, in either
        // half, still sorts into its place.
        SortCase{"ALongList", {"[Section", "[section", "[Device", "[Port"}, 70000},
        SortCase{"ACharacterOnceInALongList", {"[Section"}, 70000, true, {{50001, "[Section~7"}}},
        SortCase{"ACapitalOnceInALongList", {"[section"}, 70000, true, {{20001, "[sectIon"}}},
        SortCase{"AShorterPrefixOnceInALongList",
                 {"[Section"},
                 70000,
                 true,
                 {{20001, "[Sect"}, {30003, "[Secta9"}, {30007, "[S"}, {50011, "[SectioZ123"}}},
        SortCase{"AnEmptyNameOnceInALongList", {"[Section"}, 70000, true, {{20001, ""}}},
        SortCase{
            "ALongerNameOnceInALongList",
            {"[Section"},
            70000,
            true,
            {{20001, "[Section12345678901234567890"}, {20005, "[Section12345678901234567891"}}},
        SortCase{"AByteAboveAsciiOnceInALongList", {"[k"}, 70000, true, {{20001, "[k\xE9"}}},
        SortCase{"ALongPrefixBrokenOnceInALongList",
                 {kLongPrefix},
                 70000,
                 true,
                 {{50001, kLongPrefix.substr(0, 30) + "Z" + kLongPrefix.substr(31) + "5"}}},
        SortCase{"AllTheSame", {"[same]"}, 1000, false}, SortCase{"AllEmpty", {""}, 1000, false}),
    [](const ::testing::TestParamInfo<SortCase>& c) { return std::string(c.param.name); });

}  // namespace
