// Cautions about what a file holds: a UTF-8 byte order mark, which hides the first section from
// Windows itself (the profile functions here skip it, as Wine does), and a section or key that
// appears twice, of which programs read only the first.
#include <string_view>

#include "editor/control_ids.h"
#include "editor/editor.h"
#include "platform/dos/ascii_case.h"
#include "platform/ini/ini_text.h"
#include "platform/ini/section_header.h"
#include "profile/file_utils.h"

namespace editor {

namespace {

// How many entries of the list name `name`: blanks around it and ASCII case do not count, and
// the section list's brackets are no part of a name.
int CountNamed(const ListView& list, std::string_view name, bool brackets) {
    name = platform::ini::TrimBlanks(name);
    int count = 0;
    for (int i = 0; i < list.Count(); ++i) {
        std::string_view entry = list.Entry(i);
        if (brackets) {
            entry = platform::ini::StripSectionBrackets(entry);
        }
        if (platform::dos::AsciiEqualIgnoreCase(platform::ini::TrimBlanks(entry), name)) {
            ++count;
        }
    }
    return count;
}

}  // namespace

void Editor::ShowFileCautions() {
    view_.ShowCaution(state_.FileName);
    if (profile::FileExists(state_.FullPath) &&
        state_.Contents.encoding == platform::ini::TextEncoding::kUtf8Marked) {
        view_.ShowStatus(STATUS_CAUTION_MARK);
    }
}

void Editor::ShowEntryCautions() {
    ListView& sections = view_.List(ids::IDC_SECTIONS);
    ListView& keys = view_.List(ids::IDC_KEYS);
    const bool sectionChosen = sections.Selection() >= 0 && !state_.Section.empty();
    const bool keyChosen = sectionChosen && keys.Selection() >= 0 && !state_.Key.empty();
    if (keyChosen && CountNamed(keys, state_.Key.view(), false) > 1) {
        view_.ShowStatus(STATUS_DUPLICATE_KEY, state_.Key.view());
    } else if (sectionChosen && CountNamed(sections, state_.Section.view(), true) > 1) {
        view_.ShowStatus(STATUS_DUPLICATE_SECTION,
                         "[" + std::string(platform::ini::TrimBlanks(state_.Section.view())) + "]");
    } else if (view_.ShownStatus() == STATUS_DUPLICATE_SECTION ||
               view_.ShownStatus() == STATUS_DUPLICATE_KEY) {
        view_.ShowStatus(STATUS_READY);
    }
}

}  // namespace editor
