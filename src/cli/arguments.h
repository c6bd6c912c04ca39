#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

// The command line: options may stand anywhere among the operands, "--" ends them. Only words
// that begin with "--" (and "-h", "-v") are options, so that "-" and negative numbers are operands.
namespace cli {

struct Arguments {
    std::string command;                     // the first operand
    std::vector<std::string> operands;       // the operands after the command
    std::optional<std::string> defaultText;  // --default
    std::optional<std::string> prefix;       // --prefix
    bool asInt = false;                      // --int
    bool changedExit = false;                // --changed-exit
    bool json = false;                       // --json
    bool inSections = false;                 // --section
    bool inKeys = false;                     // --key
    bool inValues = false;                   // --value
    bool help = false;                       // --help, -h
    bool version = false;                    // --version, -v
};

struct ParsedArguments {
    Arguments args;
    std::string error;  // empty when the command line could be read
};

// `words` excludes the program name.
ParsedArguments ParseArguments(std::span<const std::string> words);

}  // namespace cli
