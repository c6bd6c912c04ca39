#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ini/section_header.h"
#include "profile/name_list.h"

// The program's own section scanner: it lists the lines of a file that are section headers.
// The profile functions use the same header test, so every header listed here can be addressed
// by its name. AllSectionHeaders takes them from the engine's copy of the file where it holds
// one (platform/ini/profile_lists.h), so that an open reads the file once. GetSection keeps the
// headers of the file it last gave one of while the engine's copy of that file stays the same,
// so that each call of a listing costs a look at the file's status. CountSections, and any
// file the engine does not hold, read the file here as plain text.
//
// Lines end at CR, LF or CR LF; a 0x1A byte ends the file. Only the first kScannedLineLength
// characters of a line are examined (the one line limit, platform/ini/line_limit.h). A UTF-8
// mark at the start is skipped, and a UTF-16 file (with its mark) is scanned as its decoded
// text, headers given as UTF-8, as the profile functions read it.
namespace profile {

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
// The same headers as views into the engine's copy of the file where it holds one, which the
// list then keeps alive; otherwise as texts of the list's own.
NameList SectionHeaderList();
NameList SectionHeaderList(std::string_view fullPath);

}  // namespace profile
