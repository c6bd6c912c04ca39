#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The program's own section scanner: it reads a file as plain text and lists the lines that
// are section headers. The profile functions use the same header test, so every header listed
// here can be addressed by its name.
//
// Lines end at CR, LF or CR LF; a 0x1A byte ends the file. Only the first 255 characters of a
// line are examined.
namespace profile {

inline constexpr std::size_t kScannedLineLength = 255;

// Where a header stands in a line: first = the first "[", last = the last "]".
struct HeaderSpan {
    std::size_t first = 0;
    std::size_t last = 0;
};

// The header test, applied to the first kScannedLineLength characters of `line`: no ";" at
// the start, a "[" with only spaces before it, a last "]" after it and something in between.
std::optional<HeaderSpan> FindSectionHeader(std::string_view line);

// WIN.INI of the Windows directory.
int CountSections();
std::string GetSection(int n);
// Any other file, by its full DOS path.
int CountSections(std::string_view fullPath);
std::string GetSection(std::string_view fullPath, int n);

// Every header in file order, duplicates included, from one scan: the same texts as
// GetSection(1) ... GetSection(CountSections()).
std::vector<std::string> AllSectionHeaders();
std::vector<std::string> AllSectionHeaders(std::string_view fullPath);

}  // namespace profile
