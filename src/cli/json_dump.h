#pragma once

#include <ostream>
#include <string_view>
#include <vector>

#include "platform/ini/ini_diff.h"
#include "platform/ini/ini_document.h"

// The tool's JSON. A name or value that is not valid UTF-8 is given with U+FFFD for each bad
// byte, and its exact bytes in hexadecimal beside it ("name_hex", "value_hex", ...), so that no
// byte is lost.
namespace cli {

// The whole file as the profile functions see it:
//   {"sections": [{"name": "boot", "keys": [{"name": "shell", "value": "progman.exe"}]}]}
// Sections and keys in file order, every key line with its raw value. Written a section at a
// time, so that the output never stands whole in memory.
void DumpJson(const platform::ini::IniDocument& doc, std::ostream& out);

// One hit of find, one object on one line:
//   {"file": "WIN.INI", "field": "value", "section": "boot", "key": "shell", "value": "x"}
// `field` is "section", "key" or "value"; a section hit has no "key" and "value".
void HitJson(std::string_view file, std::string_view field, std::string_view section,
             const std::string_view* key, const std::string_view* value, std::ostream& out);

// The differences of diff:
//   {"sections": [{"name": "boot", "change": "changed", "keys": [{"name": "shell",
//     "change": "changed", "before": "progman.exe", "after": "cmd.exe"}]}]}
// "change" is "added", "removed" or "changed"; an added key has no "before", a removed one no
// "after".
void DiffJson(const std::vector<platform::ini::SectionDifference>& diff, std::ostream& out);

}  // namespace cli
