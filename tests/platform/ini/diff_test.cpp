// The differences of two documents are those a read would tell: names without regard to case
// and blanks, the first of two equal names, values byte for byte.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ini/ini_diff.h"
#include "platform/ini/ini_document.h"

namespace {

using platform::ini::Change;
using platform::ini::IniDocument;

// Each difference as a line: "+[s]", "-[s]", " [s]", then "+k=v", "-k=v", "~k=a>b".
std::vector<std::string> Lines(const std::string& before, const std::string& after) {
    const IniDocument a{std::string(before)};
    const IniDocument b{std::string(after)};
    std::vector<std::string> out;
    for (const auto& s : platform::ini::DiffDocuments(a, b)) {
        // A section that stands in both documents has neither mark, so it gets a blank: its line
        // is there only to head the keys that differ inside it.
        const char mark = s.change == Change::kAdded     ? '+'
                          : s.change == Change::kRemoved ? '-'
                                                         : ' ';
        // Pushed before the keys and whether or not there are any: "[a]" against an empty document
        // gives the single line "-[a]".
        out.push_back(std::string(1, mark) + "[" + s.name + "]");
        for (const auto& k : s.keys) {
            switch (k.change) {
                case Change::kAdded:
                    out.push_back("+" + k.name + "=" + k.after);
                    break;
                // A removed key has only its old value to show, an added one only its new one; a
                // changed key shows both, so "k=Value" against "k=value" becomes "~k=Value>value".
                case Change::kRemoved:
                    out.push_back("-" + k.name + "=" + k.before);
                    break;
                case Change::kChanged:
                    out.push_back("~" + k.name + "=" + k.before + ">" + k.after);
                    break;
            }
        }
    }
    return out;
}

// An empty `lines` says that the two documents read alike, however much their bytes differ.
struct DiffCase {
    const char* name;
    std::string before;
    std::string after;
    std::vector<std::string> lines;
};

// GoogleTest finds this by the argument's namespace, so it has to stay beside DiffCase.
void PrintTo(const DiffCase& c, std::ostream* os) {
    *os << c.name;
}

// Removals are expected ahead of additions, for keys and sections alike. In the namesake case
// "K=2" repeats "k" and "[A]" repeats "[a]", so neither they nor "z=4" give a line.
const DiffCase kCases[] = {
    {"same_bytes", "[a]\r\nk=1\r\n", "[a]\r\nk=1\r\n", {}},
    {"case_blanks_comments_line_ends_and_order_do_not_count",
     "[Boot]\r\nShell = x\r\nA=1\r\n; note\r\n[b]\r\n",
     "[b]\n\n  [ BOOT ]\na=1\nSHELL=x\n",
     {}},
    {"later_namesakes_are_not_read", "[a]\nk=1\n[b]\n", "[a]\nk=1\nK=2\n[b]\n[A]\nk=3\nz=4\n", {}},
    {"value_changed_byte_for_byte", "[a]\nk=Value\n", "[a]\nk=value\n", {" [a]", "~k=Value>value"}},
    {"empty_value_is_no_missing_key", "[a]\nk=\n", "[a]\n", {" [a]", "-k="}},
    {"key_added_and_removed",
     "[a]\nold=1\nkeep=2\n",
     "[a]\nkeep=2\nnew=3\n",
     {" [a]", "-old=1", "+new=3"}},
    {"sections_added_and_removed_with_their_keys",
     "[gone]\nx=1\ny=2\n[stay]\n",
     "[stay]\n[fresh]\nz=3\n",
     {"-[gone]", "-x=1", "-y=2", "+[fresh]", "+z=3"}},
    {"a_first_namesake_that_changes_counts", "[a]\nk=1\nk=2\n", "[a]\nk=2\n", {" [a]", "~k=1>2"}},
    {"before_spells_the_name", "[Boot]\nK=1\n", "[BOOT]\nk=2\n", {" [Boot]", "~K=1>2"}},
    {"empty_section_is_still_a_section", "[a]\n", "", {"-[a]"}},
};

class DiffTableTest : public ::testing::TestWithParam<DiffCase> {};

// Whole lists are compared, so an extra line or another order fails too.
TEST_P(DiffTableTest, GivesWhatAReadWouldTell) {
    const DiffCase& c = GetParam();
    EXPECT_EQ(Lines(c.before, c.after), c.lines);
}

INSTANTIATE_TEST_SUITE_P(Cases, DiffTableTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<DiffCase>& i) {
                             // GoogleTest takes only letters, digits and underscores here, each
                             // name once in the suite.
                             return std::string(i.param.name);
                         });

}  // namespace
