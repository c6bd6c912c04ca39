#include "platform/ini/section_header.h"

#include <gtest/gtest.h>

namespace {

// The one rule the section list, the new-section name, the cautions and the help tables take a
// section's brackets off by: each end on its own, one bracket each.
TEST(StripSectionBrackets, TakesOffALastCloseAndAFirstOpenEachOnItsOwn) {
    struct Case {
        const char* listed;
        const char* name;
    };
    const Case cases[] = {
        {"[boot]", "boot"}, {"[ boot ]", " boot "},
        {"[[x]]", "[x]"},   {"[", ""},
        {"]", ""},          {"[]", ""},
        {"[x", "x"},        {"x]", "x"},
        {"x", "x"},         {"", ""},
        {"]x[", "]x["},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::ini::StripSectionBrackets(c.listed), c.name) << c.listed;
    }
}

}  // namespace
