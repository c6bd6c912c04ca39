#pragma once

#include <cstddef>
#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "platform/ini/profile_batch.h"

// The edits `apply` reads from standard input, one a line, fields separated by tabs:
//   set SECTION KEY VALUE   (VALUE is the rest of the line and may hold tabs)
//   del SECTION [KEY]
// A line ends at LF or CR LF; empty lines are skipped.
namespace cli {

struct EditScript {
    // The input the edits name, in blocks that stay where they are when the script moves.
    std::vector<std::unique_ptr<char[]>> text;
    std::vector<platform::ini::ProfileEdit> edits;
    // Before which edit each empty line stood: few, where a line number an edit would cost
    // memory for every edit.
    std::vector<std::size_t> emptyLines;
    std::size_t badLine = 0;  // the first line that could not be taken (0: none)
    std::string why;

    // The input line number of the edit.
    std::size_t LineOf(std::size_t edit) const;
};

EditScript ReadEditScript(std::istream& in);

// One line of standard input for `set ... -`: its text without the line end; false (with
// `why`) when the input is empty or holds more than one line.
bool ReadOneLine(std::istream& in, std::string& line, std::string& why);

}  // namespace cli
