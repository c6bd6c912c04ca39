// Find reads as the profile functions read: ASCII case does not count, later namesakes are not
// read and give no hit, and hits come in file order from any place on.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ini/ini_document.h"
#include "platform/ini/ini_find.h"

namespace {

using platform::ini::FindHit;
using platform::ini::FindPosition;
using platform::ini::FindScope;
using platform::ini::IniDocument;

constexpr const char* kText =
    "; Shell in a comment\r\n"
    "[Boot]\r\n"
    "SHELL=progman.exe\r\n"
    "shell=hidden.exe\r\n"  // a later namesake: not read
    "Display=VGA Shell\r\n"
    "[ShellExt]\r\n"
    "x=1\r\n"
    "[boot]\r\n"  // a later namesake of [Boot]: not read
    "k=shell\r\n"
    "[Other]\r\n"
    "shelly = a\r\n";

// A hit as "section/key:field", with the names as the file spells them.
std::string Describe(const IniDocument& doc, const FindHit& h) {
    const auto& s = doc.Sections()[h.at.section];
    std::string out(doc.SectionName(s));
    if (h.at.key != FindPosition::kHeader) {
        out += "/" + std::string(doc.KeyName(doc.BodyOf(s).keys[h.at.key]));
    }
    out += h.field == FindHit::Field::kSection ? ":section"
           : h.field == FindHit::Field::kKey   ? ":key"
                                               : ":value";
    return out;
}

struct FindCase {
    const char* name;
    std::string pattern;
    FindScope scope;
    std::vector<std::string> hits;
};

void PrintTo(const FindCase& c, std::ostream* os) {
    *os << c.name;
}

const FindCase kCases[] = {
    {"every_field_any_case",
     "sHeLl",
     {},
     {"Boot/SHELL:key", "Boot/Display:value", "ShellExt:section", "Other/shelly:key"}},
    {"sections_only", "shell", {true, false, false}, {"ShellExt:section"}},
    {"keys_only", "SHELL", {false, true, false}, {"Boot/SHELL:key", "Other/shelly:key"}},
    {"values_only", "shell", {false, false, true}, {"Boot/Display:value"}},
    {"a_key_name_hit_is_one_hit",
     "e",
     {false, true, true},
     {"Boot/SHELL:key", "Boot/Display:value", "Other/shelly:key"}},
    {"later_namesakes_not_read", "hidden", {}, {}},
    {"comments_not_searched", "comment", {}, {}},
    {"blanks_around_names_and_values_not_searched", "y =", {}, {}},
    {"no_hit", "nothing", {}, {}},
};

class FindTableTest : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindTableTest, HitsInFileOrder) {
    const FindCase& c = GetParam();
    const IniDocument doc{std::string(kText)};
    std::vector<std::string> hits;
    platform::ini::ForEachHit(doc, c.pattern, c.scope, [&](const FindHit& h) {
        hits.push_back(Describe(doc, h));
        return true;
    });
    EXPECT_EQ(hits, c.hits);
    // FindNext from each hit on gives the same list.
    std::vector<std::string> stepped;
    FindPosition at;
    while (auto h = platform::ini::FindNext(doc, c.pattern, c.scope, at)) {
        stepped.push_back(Describe(doc, *h));
        at = platform::ini::PositionAfter(doc, h->at);
    }
    EXPECT_EQ(stepped, c.hits);
}

INSTANTIATE_TEST_SUITE_P(Cases, FindTableTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<FindCase>& i) {
                             return std::string(i.param.name);
                         });

// From the current entry on, as the window's Find does; a caller wraps by starting again.
TEST(FindTest, GoesOnFromAPlaceAndEndsAtTheEnd) {
    const IniDocument doc{std::string(kText)};
    const auto display = platform::ini::PositionOf(doc, " boot ", "display");
    ASSERT_TRUE(display);
    const auto h = platform::ini::FindNext(doc, "shell", {}, *display);
    ASSERT_TRUE(h);
    EXPECT_EQ(Describe(doc, *h), "Boot/Display:value") << "the place itself is searched";
    const auto next =
        platform::ini::FindNext(doc, "progman", {}, platform::ini::PositionAfter(doc, *display));
    EXPECT_FALSE(next) << "the hit before the place comes only after a wrap";
    EXPECT_TRUE(platform::ini::FindNext(doc, "progman", {}, FindPosition{}));
    EXPECT_FALSE(platform::ini::FindNext(doc, "x", {}, FindPosition{99, 0}));
    EXPECT_FALSE(platform::ini::PositionOf(doc, "Boot", "hidden"));
    EXPECT_FALSE(platform::ini::PositionOf(doc, "nowhere"));
    // A key is found by the name the profile functions read it by, and a place after a later
    // namesake does not make that namesake a hit.
    const auto second = FindPosition{display->section, 1};
    const auto h2 = platform::ini::FindNext(doc, "hidden", {}, second);
    EXPECT_FALSE(h2);
}

TEST(FindTest, ContainsIgnoresOnlyAsciiCase) {
    EXPECT_TRUE(platform::ini::ContainsIgnoringCase("Caf\xC3\xA9 BAR", "bar"));
    EXPECT_TRUE(platform::ini::ContainsIgnoringCase("Caf\xC3\xA9", "CAF\xC3\xA9"));
    EXPECT_FALSE(platform::ini::ContainsIgnoringCase("Caf\xC3\xA9", "caf\xC3\x89"))
        << "a letter beyond ASCII compares by its bytes";
    EXPECT_TRUE(platform::ini::ContainsIgnoringCase("abc", ""));
    EXPECT_FALSE(platform::ini::ContainsIgnoringCase("", "a"));
}

}  // namespace
