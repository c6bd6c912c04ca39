#pragma once

#include <ostream>

#include "platform/ini/ini_document.h"

// The whole file as the profile functions see it, as JSON:
//   {"sections": [{"name": "boot", "keys": [{"name": "shell", "value": "progman.exe"}]}]}
// Sections and keys in file order, every key line with its raw value. A name or value that is
// not valid UTF-8 is given with U+FFFD for each bad byte, and its exact bytes in hexadecimal
// beside it ("name_hex", "value_hex"), so that no byte is lost.
namespace cli {

void DumpJson(const platform::ini::IniDocument& doc, std::ostream& out);

}  // namespace cli
