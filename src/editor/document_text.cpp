/*
 * Turns a DOS path into a shared, read-only parsed document, either by loading the file afresh or
 * by asking the profile layer for its own.
 */
#include "editor/document_text.h"

#include <string>

#include "platform/dos/dos_path.h"
#include "platform/ini/profile_batch.h"
#include "platform/ini/profile_lists.h"

namespace editor {

std::shared_ptr<const platform::ini::IniDocument> ReadDocument(std::string_view dosPath) {
    const auto host = platform::dos::DosToHostPath(dosPath);
    if (!host) {
        return nullptr;
    }
    platform::ini::LoadedProfile loaded = platform::ini::LoadProfileFile(*host);
    if (loaded.status != platform::ini::ProfileStatus::kOk) {
        return nullptr;
    }
    return loaded.doc;
}

std::shared_ptr<const platform::ini::IniDocument> HeldDocument(std::string_view dosPath) {
    // The copy supplies the terminating null that c_str() promises and a string_view does not.
    const std::string path(dosPath);
    return platform::ini::ProfileDocument(path.c_str());
}

}  // namespace editor
