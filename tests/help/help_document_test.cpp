/*
 * Checks the help text parser and the queries on its output, mostly from text written into the
 * tests. ParseHelpText gives a result with either a document or an error and its line, so a test
 * asserts the document before it dereferences it. From there topics, their blocks and the spans
 * inside them are compared, and UnresolvedLinks and SearchTopics run on documents parsed the same
 * way. ReadHelpFile is tried last, on a real directory and a real file.
 */
#include "help/help_document.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "support/temp_prefix.h"

namespace {

// The first topic line ends in CR LF, and the CR must not reach the title, which is compared with
// plain "Contents". Links name their topic in two ways here, by name (fonts) and by context number
// (2).
const char* const kSample =
    "# a comment before the header\n"
    "@help Sample Help\n"
    "@topic 1 contents Contents\r\n"
    "Start with {the fonts|fonts} or\n"
    "  {topic two|2}.\n"
    "\n"
    "! Keys\n"
    "- first item\n"
    "  goes on here\n"
    "- second {{braced}}\n"
    "* Name=Value :: what it means,\n"
    "  and more\n"
    "| [Section]\n"
    "|   key = value\n"
    "@topic 2 fonts The Fonts\n"
    "# comments inside a topic are skipped\n"
    "Nothing about {contents|Contents}.\n";

TEST(ParseHelpText, ReadsTopicsBlocksAndLinks) {
    const auto result = help::ParseHelpText(kSample);
    ASSERT_TRUE(result.document) << result.error << " at line " << result.errorLine;
    const help::HelpDocument& doc = *result.document;
    EXPECT_EQ(doc.title, "Sample Help");
    ASSERT_EQ(doc.topics.size(), 2u);
    EXPECT_EQ(&doc.Contents(), &doc.topics[0]);

    const help::HelpTopic& first = doc.topics[0];
    EXPECT_EQ(first.context, 1u);
    EXPECT_EQ(first.title, "Contents");
    ASSERT_EQ(first.blocks.size(), 6u);

    const help::HelpBlock& para = first.blocks[0];
    EXPECT_EQ(para.kind, help::BlockKind::Paragraph);
    // Two source lines form one paragraph. The line break and the indent after it shrink to a
    // single space, so the spans are text, link, " or ", link and ".".
    ASSERT_EQ(para.spans.size(), 5u);
    EXPECT_EQ(para.spans[0].text, "Start with ");
    EXPECT_EQ(para.spans[1].text, "the fonts");
    EXPECT_EQ(para.spans[1].target, "fonts");
    EXPECT_EQ(para.spans[2].text, " or ");
    EXPECT_EQ(para.spans[3].target, "2");
    EXPECT_EQ(para.spans[4].text, ".");

    EXPECT_EQ(first.blocks[1].kind, help::BlockKind::Heading);
    EXPECT_EQ(first.blocks[2].kind, help::BlockKind::Bullet);
    EXPECT_EQ(first.blocks[2].spans[0].text, "first item goes on here");
    // Doubled braces stand for literal ones and start no link, so the text stays in one span.
    EXPECT_EQ(first.blocks[3].spans[0].text, "second {braced}");
    EXPECT_EQ(first.blocks[4].kind, help::BlockKind::Definition);
    // The term ends at the double colon, not at the equals sign, so a whole INI entry can be a
    // term.
    EXPECT_EQ(first.blocks[4].term, "Name=Value");
    EXPECT_EQ(first.blocks[4].spans[0].text, "what it means, and more");
    const help::HelpBlock& example = first.blocks[5];
    EXPECT_EQ(example.kind, help::BlockKind::Example);
    // An example keeps its lines apart, one span to a line. The bar and one space after it are
    // dropped: three spaces before "key" become two.
    ASSERT_EQ(example.spans.size(), 2u);
    EXPECT_EQ(example.spans[1].text, "  key = value");

    EXPECT_EQ(doc.FindContext(2), &doc.topics[1]);
    EXPECT_EQ(doc.FindContext(3), nullptr);
    // A target is a topic name in either case or a context number written as text.
    EXPECT_EQ(doc.FindTarget("FONTS"), &doc.topics[1]);
    EXPECT_EQ(doc.FindTarget("1"), &doc.topics[0]);
    EXPECT_EQ(doc.FindTarget("missing"), nullptr);
    EXPECT_TRUE(help::UnresolvedLinks(doc).empty());
}

TEST(ParseHelpText, RefusesMalformedFilesWithTheLineOfTheFault) {
    struct Case {
        const char* text;
        int line;
    };
    const Case cases[] = {
        {"", 0},
        {"plain text\n", 1},
        {"@help\n@topic 1 a A\n", 1},
        {"@help T\n", 0},
        {"@help T\ntext first\n", 2},
        {"@help T\n@topic x a A\n", 2},
        {"@help T\n@topic 1 a\n", 2},
        {"@help T\n@topic 1 a A\n@topic 1 b B\n", 3},
        {"@help T\n@topic 1 a A\n@topic 2 A B\n", 3},
        {"@help T\n@topic 1 7 A\n", 2},
        {"@help T\n@topic 1 a/b A\n", 2},
        {"@help T\n@topic 99999999999999999999999 a A\n", 2},
        {"@help T\n@topic 1 a A\n@index\n", 3},
        {"@help T\n@topic 1 a A\nsee {this\n  and more\n", 3},
        {"@help T\n@topic 1 a A\nsee {this} link\n", 3},
        {"@help T\n@topic 1 a A\nsee {|a} link\n", 3},
        {"@help T\n@topic 1 a A\nstray } brace\n", 3},
        {"@help T\n@topic 1 a A\n* no separator\n", 3},
        {"@help T\n@topic 1 a A\n| example\n  continued\n", 4},
        {"@help T\n@topic 1 a A\n! \n", 3},
    };
    for (const Case& c : cases) {
        const auto result = help::ParseHelpText(c.text);
        EXPECT_FALSE(result.document) << c.text;
        EXPECT_FALSE(result.error.empty()) << c.text;
        // The line is that of the fault itself: a link left open at a line's end is reported where
        // it opened (3), a continuation after an example line where the continuation stands (4).
        EXPECT_EQ(result.errorLine, c.line) << c.text << ": " << result.error;
    }
}

TEST(UnresolvedLinks, NamesEveryLinkToAMissingTopic) {
    // The link to b points forward to a topic defined later, so links can be judged only once the
    // whole text is parsed.
    const auto result = help::ParseHelpText(
        "@help T\n@topic 1 a A\n{ok|b} {bad|nowhere}\n@topic 5 b B\n- {bad too|6}\n");
    ASSERT_TRUE(result.document) << result.error;
    const auto unresolved = help::UnresolvedLinks(*result.document);
    ASSERT_EQ(unresolved.size(), 2u);
    // An entry reads "topic name -> target as written", in document order. Topic b has context 5,
    // so the target 6 finds nothing.
    EXPECT_EQ(unresolved[0], "a -> nowhere");
    EXPECT_EQ(unresolved[1], "b -> 6");
}

TEST(SearchTopics, FindsTitlesFirstThenTextIgnoringCase) {
    const auto result = help::ParseHelpText(
        "@help T\n"
        "@topic 1 a Introduction\nThe BACKUP copy.\n"
        "@topic 2 b Other\nNothing here.\n"
        "@topic 3 c Backup Files\nText.\n"
        "@topic 4 d Keys\n* Backup=1 :: a term\n");
    ASSERT_TRUE(result.document) << result.error;
    // The blanks around the word are trimmed before the search. Topic c comes first because its
    // title matches; a and d follow in document order, a through its paragraph and d through the
    // term of its definition.
    const auto found = help::SearchTopics(*result.document, " backup ");
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0]->name, "c");
    EXPECT_EQ(found[1]->name, "a");
    EXPECT_EQ(found[2]->name, "d");
    // A query of blanks is empty once trimmed and finds nothing, rather than matching each topic.
    EXPECT_TRUE(help::SearchTopics(*result.document, "  ").empty());
    EXPECT_TRUE(help::SearchTopics(*result.document, "absent").empty());
}

TEST(ReadHelpFile, ReportsAMissingOrUnreadableFile) {
    const TempPrefix prefix;  // a directory of this test's own, removed at its end
    const std::filesystem::path& dir = prefix.Root();
    EXPECT_FALSE(help::ReadHelpFile(dir / "NOFILE.HLP").document);
    // On Linux a directory can be opened for reading and the failure comes with the first read, so
    // checking the open alone would not catch this.
    EXPECT_FALSE(help::ReadHelpFile(dir).document);
    { std::ofstream(dir / "GOOD.HLP") << "@help T\n@topic 3 a A\ntext\n"; }
    const auto good = help::ReadHelpFile(dir / "GOOD.HLP");
    ASSERT_TRUE(good.document) << good.error;
    // The contents topic is the first in the file, whatever its context number.
    EXPECT_EQ(good.document->Contents().context, 3u);
}

}  // namespace
