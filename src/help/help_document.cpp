// The help file format is described in help_document.h.
#include "help/help_document.h"

#include <charconv>
#include <fstream>
#include <iterator>
#include <set>

namespace help {
namespace {

constexpr std::string_view kBlanks = " \t";

// The result is a view into the caller's text and lives no longer than it.
std::string_view Trim(std::string_view s) {
    const auto first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = s.find_last_not_of(kBlanks);
    return s.substr(first, last - first + 1);
}

char AsciiLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string Lowered(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        c = AsciiLower(c);
    }
    return out;
}

bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.';
}

// The whole text must be digits: "12" gives 12, while "12a", "+12", " 12", an empty text and a
// number too large for the type give nothing.
std::optional<unsigned long> ParseNumber(std::string_view s) {
    unsigned long value = 0;
    const auto* end = s.data() + s.size();
    const auto [ptr, ec] = std::from_chars(s.data(), end, value);
    if (s.empty() || ec != std::errc() || ptr != end) {
        return std::nullopt;
    }
    return value;
}

struct ParseError {
    std::string message;
    int line = -1;  // where the fault began: -1 the line being read, 0 the whole file
};

// Splits text into plain spans and links.
std::vector<HelpSpan> ParseSpans(std::string_view text) {
    std::vector<HelpSpan> spans;
    std::string plain;
    // Adds nothing when no text is waiting, so two links side by side get no empty span between
    // them.
    auto flush = [&] {
        if (!plain.empty()) {
            spans.push_back({plain, {}});
            plain.clear();
        }
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // A doubled brace stands for one: "a{{b}}" becomes "a{b}". This must be tested before the
        // single braces, which would take it for a link or a fault.
        if ((c == '{' || c == '}') && i + 1 < text.size() && text[i + 1] == c) {
            plain += c;
            ++i;
            continue;
        }
        if (c == '}') {
            throw ParseError{"a '}' without its link (write }} for the brace)"};
        }
        if (c != '{') {
            plain += c;
            continue;
        }
        // The first '}' ends the link, so neither the shown text nor the target can hold a brace,
        // even a doubled one.
        const auto close = text.find('}', i + 1);
        if (close == std::string_view::npos) {
            throw ParseError{"a link without its closing '}'"};
        }
        const std::string_view link = text.substr(i + 1, close - i - 1);
        // The last bar divides the link: "{a|b|c}" shows "a|b" and leads to "c".
        const auto bar = link.rfind('|');
        if (bar == std::string_view::npos || link.find('{') != std::string_view::npos) {
            throw ParseError{"a link is written {shown text|target}"};
        }
        const std::string_view shown = Trim(link.substr(0, bar));
        const std::string_view target = Trim(link.substr(bar + 1));
        if (shown.empty() || target.empty()) {
            throw ParseError{"a link needs both a shown text and a target"};
        }
        flush();
        spans.push_back({std::string(shown), std::string(target)});
        i = close;
    }
    flush();
    return spans;
}

// Reads the text line by line with at most one block open. Text lines gather in pending_ and are
// parsed as a whole when the block ends, so a link may run over a line break. An object is good
// for one Run: the document is moved out and the counters and sets are not reset.
class Parser {
  public:
    HelpParseResult Run(std::string_view text) {
        HelpParseResult result;
        try {
            std::size_t pos = 0;
            // A UTF-8 byte order mark is skipped, or the first line would not begin with "@help ".
            if (text.substr(0, 3) == "\xEF\xBB\xBF") {
                pos = 3;
            }
            // With <=, a text ending in a line feed yields one last empty line, which only ends
            // the open block; without that line feed, pos passes the size and the loop stops.
            while (pos <= text.size()) {
                auto end = text.find('\n', pos);
                if (end == std::string_view::npos) {
                    end = text.size();
                }
                std::string_view line = text.substr(pos, end - pos);
                if (!line.empty() && line.back() == '\r') {
                    line.remove_suffix(1);
                }
                ++lineNumber_;
                Line(line);
                pos = end + 1;
            }
            // The last block may have no line after it to end it; its links are parsed here, still
            // inside the try.
            EndBlock();
            if (!sawHeader_) {
                throw ParseError{"not a help file: it has no @help line", 0};
            }
            if (document_.topics.empty()) {
                throw ParseError{"the help file has no topics", 0};
            }
        } catch (const ParseError& e) {
            result.error = e.message;
            result.errorLine = e.line >= 0 ? e.line : lineNumber_;
            return result;
        }
        result.document = std::move(document_);
        return result;
    }

  private:
    void Line(std::string_view line) {
        // Dropped before anything else is looked at, so a comment line neither ends a paragraph
        // nor counts as the header. The '#' must be in the first column.
        if (!line.empty() && line.front() == '#') {
            return;
        }
        if (!sawHeader_) {
            if (Trim(line).empty()) {
                return;
            }
            if (line.substr(0, 6) != "@help " || Trim(line.substr(6)).empty()) {
                throw ParseError{"not a help file: the first line must be @help and a title"};
            }
            document_.title = Trim(line.substr(6));
            sawHeader_ = true;
            return;
        }
        if (Trim(line).empty()) {
            EndBlock();
            return;
        }
        if (line.front() == '@') {
            // Ends the former topic's block first, so that no line after the new topic can
            // continue it.
            EndBlock();
            TopicLine(line);
            return;
        }
        if (document_.topics.empty()) {
            throw ParseError{"text before the first @topic"};
        }
        if (line.front() == ' ' || line.front() == '\t') {
            // A heading is closed on its own line and an example keeps its lines as written, so
            // neither can be continued by indenting.
            if (!open_ ||
                (open_->kind != BlockKind::Bullet && open_->kind != BlockKind::Definition &&
                 open_->kind != BlockKind::Paragraph)) {
                throw ParseError{"an indented line that continues nothing"};
            }
            pending_ += ' ';
            pending_ += Trim(line);
            return;
        }
        switch (line.front()) {
            case '!':
                Start(BlockKind::Heading, Trim(line.substr(1)));
                EndBlock();
                return;
            case '-':
                Start(BlockKind::Bullet, Trim(line.substr(1)));
                return;
            case '*':
                DefinitionLine(line.substr(1));
                return;
            case '|':
                ExampleLine(line.substr(1));
                return;
            default:
                // A line without a mark continues only a paragraph; after a bullet or a definition
                // it begins a new paragraph.
                if (open_ && open_->kind == BlockKind::Paragraph) {
                    pending_ += ' ';
                    pending_ += Trim(line);
                } else {
                    Start(BlockKind::Paragraph, Trim(line));
                }
                return;
        }
    }

    // Takes the line apart at its first two runs of blanks: "@topic 12 intro First steps" gives
    // context 12, name "intro" and title "First steps".
    void TopicLine(std::string_view line) {
        if (line.substr(0, 7) != "@topic ") {
            throw ParseError{"unknown directive; a topic begins with @topic"};
        }
        std::string_view rest = Trim(line.substr(7));
        const auto space1 = rest.find_first_of(kBlanks);
        const auto number = ParseNumber(rest.substr(0, space1));
        if (!number) {
            throw ParseError{"@topic needs a context number"};
        }
        // substr would throw for npos, so a missing rest becomes an empty view and is reported
        // below as a missing name or title.
        rest = space1 == std::string_view::npos ? std::string_view{} : Trim(rest.substr(space1));
        const auto space2 = rest.find_first_of(kBlanks);
        const std::string_view name = rest.substr(0, space2);
        const std::string_view title =
            space2 == std::string_view::npos ? std::string_view{} : Trim(rest.substr(space2));
        if (name.empty() || title.empty()) {
            throw ParseError{"@topic needs a context number, a name and a title"};
        }
        for (const char c : name) {
            if (!IsNameChar(c)) {
                throw ParseError{"a topic name holds only letters, digits, '-', '_' and '.'"};
            }
        }
        // FindTarget takes a target that reads as a number for a context, so a topic with such a
        // name could not be reached by it.
        if (ParseNumber(name)) {
            throw ParseError{"a topic name must not be a number"};
        }
        if (!contexts_.insert(*number).second) {
            throw ParseError{"context number " + std::to_string(*number) + " is used twice"};
        }
        // Compared in lower case as FindTarget does: "Intro" and "intro" are the same name. The
        // topic itself keeps its spelling.
        if (!names_.insert(Lowered(name)).second) {
            throw ParseError{"topic name " + std::string(name) + " is used twice"};
        }
        document_.topics.push_back({*number, std::string(name), std::string(title), {}});
    }

    void DefinitionLine(std::string_view line) {
        // The first "::" divides the line, so the text may hold another: "* a :: b :: c" has the
        // term "a" and the text "b :: c".
        const auto sep = line.find("::");
        if (sep == std::string_view::npos) {
            throw ParseError{"a definition is written * term :: text"};
        }
        const std::string_view term = Trim(line.substr(0, sep));
        if (term.empty()) {
            throw ParseError{"a definition needs a term"};
        }
        // The text may be empty here, to follow on indented lines. The term is set after Start,
        // when open_ is the new block.
        Start(BlockKind::Definition, Trim(line.substr(sep + 2)));
        open_->term = term;
    }

    void ExampleLine(std::string_view line) {
        // Only one blank after the bar is dropped; the others are the example's own indentation.
        if (!line.empty() && line.front() == ' ') {
            line.remove_prefix(1);
        }
        // Example lines that follow each other share one block, with a span for each line; a blank
        // line between them begins another block.
        if (!open_ || open_->kind != BlockKind::Example) {
            EndBlock();
            Topic().blocks.push_back({BlockKind::Example, {}, {}});
            open_ = &Topic().blocks.back();
        }
        // Not passed through ParseSpans: braces in an example stay as written and make no links.
        open_->spans.push_back({std::string(line), {}});
    }

    void Start(BlockKind kind, std::string_view text) {
        // Must come before pending_ and blockLine_ are set, since it still needs those of the
        // former block.
        EndBlock();
        if (text.empty() && kind != BlockKind::Definition) {
            throw ParseError{"a marked line without text"};
        }
        Topic().blocks.push_back({kind, {}, {}});
        // Points into the vector of blocks, which the next push_back may move. Each push is
        // therefore preceded by EndBlock, which clears the pointer.
        open_ = &Topic().blocks.back();
        pending_ = text;
        blockLine_ = lineNumber_;
    }

    void EndBlock() {
        // An example already has its spans; parsing the empty pending_ would replace them with
        // nothing.
        if (open_ && open_->kind != BlockKind::Example) {
            try {
                open_->spans = ParseSpans(pending_);
            } catch (ParseError& e) {
                e.line = blockLine_;
                throw;
            }
        }
        open_ = nullptr;
        pending_.clear();
    }

    // Needs at least one topic: Line refuses text before the first @topic.
    HelpTopic& Topic() { return document_.topics.back(); }

    HelpDocument document_;
    bool sawHeader_ = false;
    HelpBlock* open_ = nullptr;  // the block the next lines may continue
    std::string pending_;        // its text, parsed into spans when it ends
    int blockLine_ = 0;          // the line that began it
    int lineNumber_ = 0;
    std::set<unsigned long> contexts_;
    std::set<std::string> names_;
};

bool Contains(std::string_view haystackLowered, std::string_view needleLowered) {
    return haystackLowered.find(needleLowered) != std::string_view::npos;
}

// The blanks keep the end of one span and the start of the next from joining into a word that is
// not there. Link targets are left out, so a search finds only what the reader sees.
std::string TopicText(const HelpTopic& topic) {
    std::string text;
    for (const HelpBlock& block : topic.blocks) {
        text += ' ';
        text += block.term;
        for (const HelpSpan& span : block.spans) {
            text += ' ';
            text += span.text;
        }
    }
    return Lowered(text);
}

}  // namespace

const HelpTopic* HelpDocument::FindContext(unsigned long context) const {
    for (const HelpTopic& topic : topics) {
        if (topic.context == context) {
            return &topic;
        }
    }
    return nullptr;
}

const HelpTopic* HelpDocument::FindTarget(std::string_view target) const {
    // A number is looked up as a context only; when no topic has it, the names are not tried.
    if (const auto number = ParseNumber(target)) {
        return FindContext(*number);
    }
    const std::string wanted = Lowered(target);
    for (const HelpTopic& topic : topics) {
        if (Lowered(topic.name) == wanted) {
            return &topic;
        }
    }
    return nullptr;
}

HelpParseResult ParseHelpText(std::string_view text) {
    return Parser().Run(text);
}

HelpParseResult ReadHelpFile(const std::filesystem::path& path) {
    // With an error code, a path that cannot be examined gives false here instead of an exception.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        return {std::nullopt, "the file does not exist or is not a regular file", 0, true};
    }
    // Binary, so the bytes arrive unchanged; Run itself removes the carriage return of a line end.
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) {
        return {std::nullopt, "the file cannot be read", 0, true};
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        return {std::nullopt, "the file cannot be read", 0, true};
    }
    return ParseHelpText(text);
}

std::vector<std::string> UnresolvedLinks(const HelpDocument& document) {
    std::vector<std::string> unresolved;
    for (const HelpTopic& topic : document.topics) {
        for (const HelpBlock& block : topic.blocks) {
            for (const HelpSpan& span : block.spans) {
                // Plain spans have an empty target and are passed over. A link that leads nowhere
                // is listed as often as it occurs.
                if (!span.target.empty() && !document.FindTarget(span.target)) {
                    unresolved.push_back(topic.name + " -> " + span.target);
                }
            }
        }
    }
    return unresolved;
}

// The pointers lead into the document's topics, so the document must outlive the result and keep
// its topics unchanged meanwhile.
std::vector<const HelpTopic*> SearchTopics(const HelpDocument& document, std::string_view word) {
    const std::string needle = Lowered(Trim(word));
    std::vector<const HelpTopic*> inTitle;
    std::vector<const HelpTopic*> inText;
    // An empty needle would be found in every topic; a blank search gives no hits instead.
    if (needle.empty()) {
        return inTitle;
    }
    for (const HelpTopic& topic : document.topics) {
        // A topic with the word in both title and text is listed once, among the title hits, which
        // come first. Both groups keep the document's order.
        if (Contains(Lowered(topic.title), needle)) {
            inTitle.push_back(&topic);
        } else if (Contains(TopicText(topic), needle)) {
            inText.push_back(&topic);
        }
    }
    inTitle.insert(inTitle.end(), inText.begin(), inText.end());
    return inTitle;
}

}  // namespace help
