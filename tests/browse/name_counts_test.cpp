// The counts behind the cautions about a section or key listed twice, on real lists: in the
// section list's order (Add) and in file order (Append), with blanks, case and brackets, and
// after the list changed.
#include "browse/name_counts.h"

#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "app/drop_down_list.h"
#include "platform/dos/ascii_case.h"
#include "platform/ini/ini_text.h"

namespace {

// Checks browse::CountNamed on real app::DropDownList objects in two ways. A table of cases fills
// a list through Add or Append and compares the count with a number worked out by hand. A random
// run then changes one list step by step and compares each count with ScanCount, which looks at
// every entry and relies on no order, so a count that leaned on a wrong order or on an older state
// of the list would differ.
struct CountCase {
    const char* name;  // of the case
    std::vector<std::string> entries;
    bool sorted;    // Add (the section list) rather than Append (the key list)
    bool brackets;  // section headers
    std::string asked;
    int expected;
};

void PrintTo(const CountCase& c, std::ostream* os) {
    *os << c.name;
}

class NameCountsTest : public ::testing::TestWithParam<CountCase> {};

TEST_P(NameCountsTest, CountsEveryEntryThatNamesTheName) {
    const CountCase& c = GetParam();
    app::DropDownList list;
    for (const auto& e : c.entries) {
        // After Append, equal names need not be neighbours: in KeysInFileOrder the matches for a
        // sit at positions 1, 2 and 4, with c in between.
        c.sorted ? list.Add(e) : list.Append(e);
    }
    EXPECT_EQ(browse::CountNamed(list, c.asked, c.brackets), c.expected);
}

// The brackets flag decides what belongs to the name. With it, each bracket is dropped on its own,
// so [boot, [boot] and boot] all name boot and count 3; without it, [k] is a key different from k
// and the count is 1.
INSTANTIATE_TEST_SUITE_P(
    Lists, NameCountsTest,
    ::testing::Values(
        CountCase{"SectionsOfOtherCase", {"[boot]", "[Windows]", "[BOOT]"}, true, true, "Boot", 2},
        CountCase{"SectionOnce", {"[boot]", "[Windows]", "[boot2]"}, true, true, "boot", 1},
        CountCase{"SectionMissing", {"[boot]"}, true, true, "desktop", 0},
        CountCase{"EmptyList", {}, true, true, "boot", 0},
        CountCase{"BlanksInsideTheBrackets",
                  {"[ boot]", "[boot ]", "[a]", "[boot]", "[ boot ]"},
                  true,
                  true,
                  " boot ",
                  4},
        CountCase{"NoClosingBracket", {"[boot", "[boot]", "boot]"}, true, true, "boot", 3},
        CountCase{"AskedWithBlanks", {"[x]", "[X]"}, true, true, "  x\t", 2},
        CountCase{"KeysInFileOrder", {"b", "A", "a ", "c", " a"}, false, false, "a", 3},
        CountCase{"KeysInOrderByChance", {"a", "A", "b"}, false, false, "A", 2},
        CountCase{"KeyBracketsAreName", {"[k]", "k"}, false, false, "k", 1},
        CountCase{"SectionsAppended", {"[b]", "[a]", "[B]"}, false, true, "b", 2}),
    [](const ::testing::TestParamInfo<CountCase>& param) { return std::string(param.param.name); });

// What a scan of the whole list gives, as the counts must.
int ScanCount(const app::DropDownList& list, std::string_view name, bool brackets) {
    // Only blanks are taken off the asked name, not brackets: asking for [a] among section headers
    // gives 0, since the entry [a] is reduced to a.
    name = platform::ini::TrimBlanks(name);
    int count = 0;
    for (int i = 0; i < list.Count(); ++i) {
        std::string_view entry = list.Entry(i);
        if (brackets && !entry.empty() && entry.back() == ']') {
            entry.remove_suffix(1);
        }
        // Emptiness is tested again because dropping the suffix of a lone ] leaves nothing, and
        // front() on an empty view is undefined.
        if (brackets && !entry.empty() && entry.front() == '[') {
            entry.remove_prefix(1);
        }
        count += platform::dos::AsciiEqualIgnoreCase(platform::ini::TrimBlanks(entry), name);
    }
    return count;
}

TEST(NameCountsChangeTest, CountsFollowTheListThroughAddsAppendsAndEmptying) {
    // The fixed seed makes mt19937 give the same steps in every run, so a failing step can be
    // reached again.
    std::mt19937 random(27);
    const std::vector<std::string> names{"a", "A", " a", "b ", "[a]", "[ A]", "[b]", "[B", "c"};
    for (const bool brackets : {true, false}) {
        app::DropDownList list;
        for (int step = 0; step < 300; ++step) {
            const std::string& entry = names[random() % names.size()];
            switch (random() % 10) {
                case 0:
                    list.Empty();
                    break;
                case 1:
                    list.Append(entry);
                    break;
                case 2:
                    list.AddAll({entry, names[random() % names.size()]});
                    break;
                default:
                    list.Add(entry);
            }
            for (const char* asked : {"a", "b", "[a]", "c", "d"}) {
                ASSERT_EQ(browse::CountNamed(list, asked, brackets),
                          ScanCount(list, asked, brackets))
                    << "step " << step << ", asked " << asked << ", brackets " << brackets;
            }
        }
    }
}

}  // namespace
