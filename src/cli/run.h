#pragma once

#include <istream>
#include <ostream>
#include <span>
#include <string>

// The whole tool behind main(): reads the command line, runs the command, and returns the exit
// code. Output goes to `out`, messages to `err`; standard input is `in`.
namespace cli {

int Run(std::span<const std::string> words, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace cli
