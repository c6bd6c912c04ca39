#include "help/known_names.h"

#include <cstddef>
#include <string>

#include "platform/dos/ascii_case.h"
#include "platform/ini/line_limit.h"
#include "platform/ini/section_header.h"

namespace help {
namespace {

// Every entry is compared so that, should two entries match, the later one wins.
int IndexIn(NameTable table, std::string_view name) {
    int found = 0;
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (platform::dos::AsciiEqualIgnoreCase(table[i], name)) {
            found = static_cast<int>(i) + 1;
        }
    }
    return found;
}

// The section as the editor state holds it.
constexpr std::size_t kSectionCapacity = platform::ini::kMaxLineLength;

}  // namespace

int KnownFileIndex(std::string_view fileName) {
    return IndexIn(KnownFiles, fileName);
}

int KnownSectionIndex(NameTable table, std::string_view section) {
    return IndexIn(table, platform::ini::StripSectionBrackets(section.substr(0, kSectionCapacity)));
}

SectionTable SectionTableOf(int fileNumber) {
    switch (fileNumber) {
        case kControlIniNumber:
            return {ControlSections, kControlContextBase};
        case kSystemIniNumber:
            return {SystemSections, kSystemContextBase};
        case kWinIniNumber:
            return {WinSections, kWinContextBase};
        default:
            return {};
    }
}

}  // namespace help
