// The counts behind the cautions about a section or key listed twice: in the window's order
// (the section list), in the fake view's order and in file order (the key list), with blanks,
// case and brackets, and after the list changed.
#include "editor/name_counts.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/fake_view.h"
#include "platform/ini/ini_text.h"
#include "platform/ini/section_header.h"
#include "profile/name_list.h"

namespace {

// A list in another case order than the window's: ASCII letters folded to upper case, so that
// "_" comes after the letters. The counts do not depend on the order a list keeps.
class WindowOrderList : public FakeList {
  public:
    void AddAll(std::vector<std::string> entries) override {
        std::vector<std::string> all;
        for (int i = 0; i < Count(); ++i) {
            all.emplace_back(Entry(i));
        }
        for (std::string& entry : entries) {
            const auto at = std::upper_bound(
                all.begin(), all.end(), entry,
                [](const std::string& a, const std::string& b) { return Upper(a) < Upper(b); });
            all.insert(at, std::move(entry));
        }
        Empty();
        AppendAll(std::move(all));
    }

  private:
    static std::string Upper(std::string s) {
        for (char& c : s) {
            c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
        }
        return s;
    }
};

enum class Order { kWindow, kFake, kFile };

struct CountCase {
    const char* name;  // of the case
    std::vector<std::string> entries;
    Order order;
    bool brackets;  // section headers
    std::string asked;
    int expected;
};

void PrintTo(const CountCase& c, std::ostream* os) {
    *os << c.name;
}

void Fill(FakeList& list, Order order, std::vector<std::string> entries) {
    if (order == Order::kFile) {
        list.AppendAll(std::move(entries));
    } else {
        list.AddAll(std::move(entries));
    }
}

class NameCountsTest : public ::testing::TestWithParam<CountCase> {};

TEST_P(NameCountsTest, CountsEveryEntryThatNamesTheName) {
    const CountCase& c = GetParam();
    WindowOrderList windowList;
    FakeList otherList;
    FakeList& list = c.order == Order::kWindow ? windowList : otherList;
    Fill(list, c.order, c.entries);
    editor::NameCounts counts(c.brackets);
    EXPECT_EQ(counts.Count(list, c.asked), c.expected);
}

const std::vector<CountCase> kCases{
    CountCase{
        "SectionsOfOtherCase", {"[boot]", "[Windows]", "[BOOT]"}, Order::kWindow, true, "Boot", 2},
    CountCase{"SectionOnce", {"[boot]", "[Windows]", "[boot2]"}, Order::kWindow, true, "boot", 1},
    CountCase{"SectionMissing", {"[boot]"}, Order::kWindow, true, "desktop", 0},
    CountCase{"EmptyList", {}, Order::kWindow, true, "boot", 0},
    CountCase{"BlanksInsideTheBrackets",
              {"[ boot]", "[boot ]", "[a]", "[boot]", "[ boot ]"},
              Order::kWindow,
              true,
              " boot ",
              4},
    CountCase{"NoClosingBracket", {"[boot", "[boot]", "boot]"}, Order::kWindow, true, "boot", 3},
    CountCase{"AskedWithBlanks", {"[x]", "[X]"}, Order::kWindow, true, "  x\t", 2},
    CountCase{
        "UnderscoreBesideLetters", {"[a_]", "[AB]", "[A_]", "[ab]"}, Order::kFake, true, "a_", 2},
    CountCase{
        "UnderscoreInWindowOrder", {"[a_]", "[AB]", "[A_]", "[ab]"}, Order::kWindow, true, "A_", 2},
    CountCase{"KeysInFileOrder", {"b", "A", "a ", "c", " a"}, Order::kFile, false, "a", 3},
    CountCase{"KeysInOrderByChance", {"a", "A", "b"}, Order::kFile, false, "A", 2},
    CountCase{"KeyBracketsAreName", {"[k]", "k"}, Order::kFile, false, "k", 1},
    CountCase{"SectionsInFileOrder", {"[b]", "[a]", "[B]"}, Order::kFile, true, "b", 2}};

std::string CaseName(const ::testing::TestParamInfo<CountCase>& param) {
    return param.param.name;
}

INSTANTIATE_TEST_SUITE_P(Lists, NameCountsTest, ::testing::ValuesIn(kCases), CaseName);

// A list in file order is not filled in case order: only the sorted lists are filled this way.
std::vector<CountCase> SortedCases() {
    std::vector<CountCase> sorted;
    std::copy_if(kCases.begin(), kCases.end(), std::back_inserter(sorted),
                 [](const CountCase& c) { return c.order != Order::kFile; });
    return sorted;
}

class NameCountsFilledTest : public NameCountsTest {};

// Filled as the open fills the section list: the counts taken from the names in their own
// order before the list sorts them are those of the list looked over afterwards.
TEST_P(NameCountsFilledTest, CountsTheNamesAListIsFilledWith) {
    const CountCase& c = GetParam();
    FakeList list;
    editor::NameCounts counts(c.brackets);
    counts.Filled(profile::NameList(c.entries));
    list.AddShared(profile::NameList(c.entries));
    EXPECT_EQ(counts.Count(list, c.asked), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Lists, NameCountsFilledTest, ::testing::ValuesIn(SortedCases()), CaseName);

// What a scan of the whole list gives, as the counts must.
int ScanCount(const editor::ListView& list, std::string_view name, bool brackets) {
    name = platform::ini::TrimBlanks(name);
    int count = 0;
    for (int i = 0; i < list.Count(); ++i) {
        std::string_view entry = list.Entry(i);
        if (brackets) {
            entry = platform::ini::StripSectionBrackets(entry);
        }
        count += platform::dos::AsciiEqualIgnoreCase(platform::ini::TrimBlanks(entry), name);
    }
    return count;
}

TEST(NameCountsChangeTest, CountsFollowTheListThroughFillsAndEmptying) {
    std::mt19937 random(27);
    const std::vector<std::string> names{"a",  "A", " a", "b ",  "[a]",  "[ A]", "[b]",
                                         "[B", "c", "_",  "[_]", "[a_]", "[A_ ]"};
    for (const Order order : {Order::kWindow, Order::kFake, Order::kFile}) {
        for (const bool brackets : {true, false}) {
            WindowOrderList windowList;
            FakeList otherList;
            FakeList& list = order == Order::kWindow ? windowList : otherList;
            editor::NameCounts counts(brackets);
            for (int step = 0; step < 200; ++step) {
                if (random() % 8 == 0) {
                    list.Empty();
                } else {
                    std::vector<std::string> fill;
                    for (unsigned n = random() % 4; n > 0; --n) {
                        fill.push_back(names[random() % names.size()]);
                    }
                    Fill(list, order, std::move(fill));
                }
                counts.MarkStale();
                for (const char* asked : {"a", "b", "[a]", "c", "d", "_", "a_"}) {
                    ASSERT_EQ(counts.Count(list, asked), ScanCount(list, asked, brackets))
                        << "step " << step << ", asked " << asked << ", brackets " << brackets
                        << ", order " << static_cast<int>(order);
                }
            }
        }
    }
}

// The counts of a list filled from a file's text keep that text while they stand, and let it go
// as soon as the list is emptied or filled again, so that a large file closed is not held.
TEST(NameCountsChangeTest, TheTextCountedIsHeldUntilTheListChanges) {
    auto text = std::make_shared<std::string>("[a]\r\n[ A ]\r\n");
    const std::weak_ptr<const void> held = text;
    const std::string_view view = *text;
    FakeList list;
    editor::NameCounts counts(true);
    counts.Filled(profile::NameList(text, view, {{0, 3}, {5, 5}}));
    list.AddShared(profile::NameList(text, view, {{0, 3}, {5, 5}}));
    text.reset();
    ASSERT_FALSE(held.expired());
    EXPECT_EQ(counts.Count(list, "a"), 2);
    list.Empty();
    counts.MarkStale();
    EXPECT_TRUE(held.expired());
    EXPECT_EQ(counts.Count(list, "a"), 0);
}

}  // namespace
