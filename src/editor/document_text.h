#pragma once

#include <memory>
#include <string_view>

#include "platform/ini/ini_document.h"

// A file of the editor as the profile functions read it now, by its DOS path.
namespace editor {

// The document, or null when the file cannot be read (missing, not a file, too large).
std::shared_ptr<const platform::ini::IniDocument> ReadDocument(std::string_view dosPath);

// The document as a read of the profile functions has it: the one held in memory while the
// change watch vouches for it, else the file as it is on disk now. Null as ReadDocument.
std::shared_ptr<const platform::ini::IniDocument> HeldDocument(std::string_view dosPath);

}  // namespace editor
