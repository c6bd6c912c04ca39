// Cautions about what a file holds: a UTF-8 byte order mark, which hides the first section from
// Windows itself (the profile functions here skip it, as Wine does), and a section or key that
// appears twice, of which programs read only the first.
#include <string_view>

#include "editor/control_ids.h"
#include "editor/editor.h"
#include "platform/ini/ini_text.h"
#include "platform/ini/section_header.h"
#include "profile/file_utils.h"

namespace editor {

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
    if (keyChosen && keyCounts_.Count(keys, state_.Key.view()) > 1) {
        view_.ShowStatus(STATUS_DUPLICATE_KEY, state_.Key.view());
    } else if (sectionChosen && sectionCounts_.Count(sections, state_.Section.view()) > 1) {
        view_.ShowStatus(STATUS_DUPLICATE_SECTION,
                         "[" + std::string(platform::ini::TrimBlanks(state_.Section.view())) + "]");
    } else if (view_.ShownStatus() == STATUS_DUPLICATE_SECTION ||
               view_.ShownStatus() == STATUS_DUPLICATE_KEY) {
        view_.ShowStatus(STATUS_READY);
    }
}

}  // namespace editor
