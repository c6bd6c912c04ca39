/*
 * Sorts the words of a command line into options and operands in one pass from left to right, then
 * takes the first operand as the command. Parsing stops at the first error, and the command and
 * operands are then still empty, so a caller has to look at the error text before using the rest.
 * Whether the command exists or has enough operands is not decided here.
 */
#include "cli/arguments.h"

#include <string_view>

namespace cli {
namespace {

// Splits "--name=value" into name and value.
std::pair<std::string_view, std::optional<std::string_view>> SplitOption(std::string_view word) {
    // Split at the first "=", so "--default=a=b" gives the value "a=b". "--default=" gives an
    // empty value, which is not the same as none.
    const std::size_t eq = word.find('=');
    if (eq == std::string_view::npos) {
        return {word, std::nullopt};
    }
    return {word.substr(0, eq), word.substr(eq + 1)};
}

}  // namespace

ParsedArguments ParseArguments(std::span<const std::string> words) {
    ParsedArguments parsed;
    Arguments& a = parsed.args;
    std::vector<std::string> operands;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        // The short forms must match the whole word: "-h=1" is an operand. Once options have
        // ended, even a second "--" is one.
        if (optionsEnded || !(word.starts_with("--") || word == "-h" || word == "-v")) {
            operands.push_back(word);
            continue;
        }
        if (word == "--") {
            optionsEnded = true;
            continue;
        }
        const auto split = SplitOption(word);
        const std::string_view name = split.first;
        const std::optional<std::string_view> inlineValue = split.second;
        const auto takeValue = [&](std::optional<std::string>& into) {
            if (inlineValue) {
                into = std::string(*inlineValue);
            } else if (i + 1 < words.size()) {
                // Advancing i keeps the loop from reading the value again as a word of its own.
                // The next word is taken whatever it looks like: "--default --json" sets the
                // default text to "--json" and leaves json false.
                into = words[++i];
            } else {
                parsed.error = std::string(name) + " needs a value";
            }
        };
        const auto flag = [&](bool& into) {
            // Even an empty inline value is refused, as in "--json=".
            if (inlineValue) {
                parsed.error = std::string(name) + " takes no value";
            }
            into = true;
        };
        // A value option given twice keeps the last value.
        if (name == "--default") {
            takeValue(a.defaultText);
        } else if (name == "--prefix") {
            takeValue(a.prefix);
        } else if (name == "--int") {
            flag(a.asInt);
        } else if (name == "--changed-exit") {
            flag(a.changedExit);
        } else if (name == "--json") {
            flag(a.json);
        } else if (name == "--section") {
            flag(a.inSections);
        } else if (name == "--key") {
            flag(a.inKeys);
        } else if (name == "--value") {
            flag(a.inValues);
        } else if (name == "--help" || name == "-h") {
            flag(a.help);
        } else if (name == "--version" || name == "-v") {
            flag(a.version);
        } else {
            parsed.error = "unknown option " + std::string(name);
        }
        if (!parsed.error.empty()) {
            return parsed;
        }
    }
    if (!operands.empty()) {
        // "--json get a.ini" gives the command "get" and the one operand "a.ini". Without operands
        // the command stays empty.
        a.command = operands.front();
        a.operands.assign(operands.begin() + 1, operands.end());
    }
    return parsed;
}

}  // namespace cli
