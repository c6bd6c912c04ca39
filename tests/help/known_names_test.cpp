/*
 * Checks the lookups that turn an INI file name or section name into its number in the help
 * tables. Numbers count from 1 and 0 means unknown. A file number also selects a section table
 * through SectionTableOf, whose base is where the help contexts of that file's sections start.
 */
#include "help/known_names.h"

#include <gtest/gtest.h>

namespace {

TEST(KnownFileIndex, FindsEveryFileByNameInAnyCase) {
    struct Case {
        const char* name;
        int number;
    };
    // The whole name must match apart from case: a trailing blank, a missing extension or a
    // leading path gives 0.
    const Case cases[] = {
        {"CLOCK.INI", 1},
        {"control.ini", 2},
        {"SYSTEM.INI", 7},
        {"Win.Ini", 8},
        {"BOOT.INI", 10},
        {"VOLUME.INI", 14},
        {"schdpl32.ini", 12},
        {"QUINTL.INI", 0},
        {"WIN.INI ", 0},
        {"WIN", 0},
        {"", 0},
        {"C:\\WINDOWS\\WIN.INI", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(help::KnownFileIndex(c.name), c.number) << c.name;
    }
}

TEST(KnownSectionIndex, IgnoresCaseAndOneBracketAtEachEnd) {
    struct Case {
        help::NameTable table;
        const char* section;
        int number;
    };
    // One bracket is taken off at each end, paired or not. "[[386Enh]]" therefore still has a pair
    // left and is unknown, while "[]" and "]" become empty and give 0. Blanks are not trimmed.
    const Case cases[] = {
        {help::SystemSections, "386Enh", 1},
        {help::SystemSections, "[386enh]", 1},
        {help::SystemSections, "386Enh]", 1},
        {help::SystemSections, "[386Enh", 1},
        {help::SystemSections, "[[386Enh]]", 0},
        {help::SystemSections, "standard", 8},
        {help::WinSections, "fonts", 7},
        {help::WinSections, "Windows Help", 21},
        {help::WinSections, "windows", 16},
        {help::WinSections, " Fonts", 0},
        {help::WinSections, "386Enh", 0},
        {help::ControlSections, "UserInstallable.Drivers", 9},
        {help::ControlSections, "color schemes", 1},
        {help::ControlSections, "[]", 0},
        {help::ControlSections, "]", 0},
        {help::ControlSections, "", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(help::KnownSectionIndex(c.table, c.section), c.number) << c.section;
    }
}

// Files 2, 7 and 8 are CONTROL.INI, SYSTEM.INI and WIN.INI in the table of KnownFileIndex. Their
// bases lie 100 apart, so the longest table, 21 names from 400, ends at 421 and the ranges do not
// meet.
TEST(SectionTableOf, OnlyControlSystemAndWinIniHaveSections) {
    EXPECT_EQ(help::SectionTableOf(2).contextBase, 200);
    EXPECT_EQ(help::SectionTableOf(2).names.size(), 9u);
    EXPECT_EQ(help::SectionTableOf(7).contextBase, 300);
    EXPECT_EQ(help::SectionTableOf(7).names.size(), 8u);
    EXPECT_EQ(help::SectionTableOf(8).contextBase, 400);
    EXPECT_EQ(help::SectionTableOf(8).names.size(), 21u);
    // Numbers outside the file table, 0 and 15 among them, get an empty table as well.
    for (const int other : {0, 1, 3, 10, 14, 15}) {
        EXPECT_EQ(help::SectionTableOf(other).contextBase, 0) << other;
        EXPECT_TRUE(help::SectionTableOf(other).names.empty()) << other;
    }
}

}  // namespace
