/*
 * Sends reads of section headers and key names to one of two sets of profile functions, chosen by
 * IsWinIni on the path. The WIN.INI set takes no path, the private one needs it. Nothing is kept
 * here between calls.
 */
#include "editor/file_contents.h"

#include "profile/file_encoding.h"
#include "profile/file_utils.h"
#include "profile/key_list.h"
#include "profile/section_scanner.h"

namespace editor {

std::vector<std::string> ReadSectionHeaders(std::string_view fullPath) {
    return profile::IsWinIni(fullPath) ? profile::AllSectionHeaders()
                                       : profile::AllSectionHeaders(fullPath);
}

profile::NameList ReadSectionList(std::string_view fullPath) {
    return profile::IsWinIni(fullPath) ? profile::SectionHeaderList()
                                       : profile::SectionHeaderList(fullPath);
}

FileContents ReadFileContents(std::string_view fullPath) {
    FileContents contents;
    // Asked by path for WIN.INI as well, so no case is chosen.
    contents.encoding = profile::FileTextEncoding(fullPath);
    return contents;
}

std::vector<std::string> ReadKeyNames(std::string_view fullPath, std::string_view section) {
    return profile::IsWinIni(fullPath) ? profile::AllKeyNames(section)
                                       : profile::AllKeyNames(fullPath, section);
}

}  // namespace editor
