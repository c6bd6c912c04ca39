// Cautions about what a file holds: a UTF-8 byte order mark, which hides the first section from
// Windows itself (the profile functions here skip it, as Wine does), and a section or key that
// appears twice, of which programs read only the first.
#include <string_view>

#include "app/command_ids.h"
#include "app/drop_down_list.h"
#include "app/main_window.h"
#include "platform/dos/ascii_case.h"
#include "platform/ini/ini_text.h"
#include "platform/ini/section_header.h"
#include "profile/file_encoding.h"
#include "profile/file_utils.h"
#include "ui/status_bar.h"

using namespace app::ids;

namespace {

// How many entries of the list name `name`: blanks around it and ASCII case do not count, and
// the section list's brackets are no part of a name.
int CountNamed(const app::DropDownList& list, std::string_view name, bool brackets) {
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

void app::MainWindow::ShowFileCautions() {
    Status().ShowCaution(State().FileName);
    const std::string path = State().FullPath.str();
    if (profile::FileExists(path) &&
        profile::FileTextEncoding(path) == platform::ini::TextEncoding::kUtf8Marked) {
        Status().ShowStatus(ui::STATUS_CAUTION_MARK);
    }
}

void app::MainWindow::ShowEntryCautions() {
    const app::EditorState& state = State();
    const bool sectionChosen = List(IDC_SECTIONS).Selection() >= 0 && !state.Section.empty();
    const bool keyChosen = sectionChosen && List(IDC_KEYS).Selection() >= 0 && !state.Key.empty();
    if (keyChosen && CountNamed(List(IDC_KEYS), state.Key.view(), false) > 1) {
        Status().ShowStatus(ui::STATUS_DUPLICATE_KEY, state.Key.view());
    } else if (sectionChosen && CountNamed(List(IDC_SECTIONS), state.Section.view(), true) > 1) {
        Status().ShowStatus(
            ui::STATUS_DUPLICATE_SECTION,
            "[" + std::string(platform::ini::TrimBlanks(state.Section.view())) + "]");
    } else if (Status().ShownKind() == ui::STATUS_DUPLICATE_SECTION ||
               Status().ShownKind() == ui::STATUS_DUPLICATE_KEY) {
        Status().ShowStatus(ui::STATUS_READY);
    }
}
