#pragma once

// A help file in the program's own text format, parsed into topics.
//
// The format, one line at a time (UTF-8, LF or CR LF line ends):
//
//   # text                  a comment, wherever it stands; ignored
//   @help Title             the first line that is not a comment: marks a help file and
//                           gives the title of its window
//   @topic 101 name Title   begins a topic: its context number (decimal, the number the
//                           program asks for), a name for links (letters, digits, '-', '_',
//                           '.'), then its title. The first topic is the contents topic.
//                           Context numbers and names are unique within a file.
//   ! Heading               a heading within the topic
//   - text                  an item of a bulleted list
//   * term :: text          a definition: a term (a key with a typical value) and what it
//                           means
//   | text                  a line of an example, shown as it stands, in a fixed font
//   text                    paragraph text; the lines up to the next blank line or
//                           marked line make one paragraph
//
// A line that begins with a blank continues the item or definition above it. In every text
// but examples and titles, {shown text|target} is a link to the topic whose name or context
// number is target, and {{ and }} stand for the braces themselves.
//
// Parsing is strict, so that a fault in a help file shows up as an error at its line rather
// than as a topic that quietly shows the wrong thing.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace help {

struct HelpSpan {
    std::string text;
    std::string target;  // empty for plain text
};

enum class BlockKind { Paragraph, Heading, Bullet, Definition, Example };

struct HelpBlock {
    BlockKind kind = BlockKind::Paragraph;
    std::string term;             // definitions only
    std::vector<HelpSpan> spans;  // examples: one plain span per line
};

struct HelpTopic {
    unsigned long context = 0;
    std::string name;
    std::string title;
    std::vector<HelpBlock> blocks;
};

struct HelpDocument {
    std::string title;
    std::vector<HelpTopic> topics;  // never empty in a parsed document

    const HelpTopic& Contents() const { return topics.front(); }
    const HelpTopic* FindContext(unsigned long context) const;
    // A link target: a topic name, or a context number written in decimal.
    const HelpTopic* FindTarget(std::string_view target) const;
};

struct HelpParseResult {
    std::optional<HelpDocument> document;
    std::string error;        // when there is no document
    int errorLine = 0;        // 1-based; 0 when the error concerns the file as a whole
    bool unreadable = false;  // the file is missing or could not be read, so was not parsed
};

HelpParseResult ParseHelpText(std::string_view text);

// Reads and parses a help file; a file that cannot be read gives an error with line 0.
HelpParseResult ReadHelpFile(const std::filesystem::path& path);

// Links whose target names no topic, as "topic name -> target".
std::vector<std::string> UnresolvedLinks(const HelpDocument& document);

// The topics that contain a word or phrase, ignoring the case of ASCII letters: those with it
// in their titles first, then the others, each group in file order. Blank input finds none.
std::vector<const HelpTopic*> SearchTopics(const HelpDocument& document, std::string_view word);

}  // namespace help
