// Cautions about what a file holds: a UTF-8 byte order mark, which hides the first section from
// Windows itself (the profile functions here skip it, as Wine does), and a section or key that
// appears twice, of which programs read only the first.
#include <string_view>

#include "app/command_ids.h"
#include "app/drop_down_list.h"
#include "app/main_window.h"
#include "browse/name_counts.h"
#include "platform/ini/ini_text.h"
#include "profile/file_encoding.h"
#include "profile/file_utils.h"
#include "ui/status_bar.h"

using namespace app::ids;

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
    if (keyChosen && browse::CountNamed(List(IDC_KEYS), state.Key.view(), false) > 1) {
        Status().ShowStatus(ui::STATUS_DUPLICATE_KEY, state.Key.view());
    } else if (sectionChosen &&
               browse::CountNamed(List(IDC_SECTIONS), state.Section.view(), true) > 1) {
        Status().ShowStatus(
            ui::STATUS_DUPLICATE_SECTION,
            "[" + std::string(platform::ini::TrimBlanks(state.Section.view())) + "]");
    } else if (Status().ShownKind() == ui::STATUS_DUPLICATE_SECTION ||
               Status().ShownKind() == ui::STATUS_DUPLICATE_KEY) {
        Status().ShowStatus(ui::STATUS_READY);
    }
}
