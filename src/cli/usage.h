#pragma once

#include <ostream>

// The --help and --version texts.
namespace cli {

void PrintHelp(std::ostream& out);
void PrintVersion(std::ostream& out);

}  // namespace cli
