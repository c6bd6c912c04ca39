/*
 * Checks that IsUtf8 accepts well-formed UTF-8 and rejects the malformed forms listed, with one
 * parameterized test per row of a table, and that CutText shortens text to a byte limit without
 * splitting a UTF-8 character.
 */
#include "profile/utf8_text.h"

#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace {

struct Utf8Case {
    const char* name;
    std::string bytes;
    bool utf8;
};

// GoogleTest finds this overload by argument-dependent lookup, so a failing case is printed by its
// name and not as raw bytes.
void PrintTo(const Utf8Case& c, std::ostream* os) {
    *os << c.name;
}

const Utf8Case kUtf8Cases[] = {
    {"empty", "", true},
    {"ascii", "plain=text", true},
    {"two_bytes", "caf\xC3\xA9", true},
    {"three_bytes", "\xE2\x82\xAC", true},
    {"four_bytes", "\xF0\x9F\x98\x80", true},
    {"last_code_point", "\xF4\x8F\xBF\xBF", true},
    {"windows_1252_e_acute", "caf\xE9", false},
    {"lone_continuation", "\x80", false},
    {"overlong_two", "\xC0\x80", false},
    {"overlong_c1", "\xC1\xBF", false},
    {"overlong_three", "\xE0\x80\xAF", false},
    {"overlong_four", "\xF0\x8F\xBF\xBF", false},
    {"surrogate", "\xED\xA0\x80", false},
    {"past_the_last_code_point", "\xF4\x90\x80\x80", false},
    {"lead_f5", "\xF5\x80\x80\x80", false},
    {"cut_at_the_end", "ab\xE2\x82", false},
    {"ascii_inside_a_sequence", "\xE2\x41\xAC", false},
};

class Utf8Test : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Test, IsUtf8) {
    EXPECT_EQ(profile::IsUtf8(GetParam().bytes), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(Cases, Utf8Test, ::testing::ValuesIn(kUtf8Cases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(CutTextTest, CutsUtf8BeforeAWholeCharacterAndOtherBytesWhereTheyFall) {
    // The last character takes the fourth and fifth bytes, so a limit of 4 falls inside it and the
    // cut moves back to 3.
    EXPECT_EQ(profile::CutText("caf\xC3\xA9", 4), "caf");
    EXPECT_EQ(profile::CutText("caf\xE9x", 4), "caf\xE9");
    // The limit falls inside a valid pair, but the 0xFF after it makes the string as a whole no
    // UTF-8.
    EXPECT_EQ(profile::CutText("\xC3\xA9\xFF", 1), "\xC3") << "no UTF-8: cut where it falls";
    EXPECT_EQ(profile::CutText("short", 10), "short");
}

}  // namespace
