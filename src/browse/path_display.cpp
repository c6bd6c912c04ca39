// The path display, shortened when it would not fit the panel.
#include <QFontMetrics>
#include <QLabel>
#include <string>

#include "app/command_ids.h"
#include "app/main_window.h"
#include "browse/dos_paths.h"
#include "browse/path_mode.h"
#include "platform/dos/ascii_case.h"
#include "profile/file_utils.h"
#include "settings/program_settings.h"
#include "ui/text_codec.h"

namespace {

// Wider than this, the path is shortened to its first and last directories.
constexpr int kPathDisplayWidth = 340;

}  // namespace

void app::MainWindow::UpdatePathDisplay(int mode) {
    const app::EditorState& state = State();
    std::string text = mode == browse::PATH_PATTERN ? browse::DirectoryPattern(state.FullPath)
                                                    : state.FullPath.str();
    text = platform::dos::AsciiUpperCopy(text);

    // Measured in the display font FontStyle chooses, or the window's own font when it
    // chooses none; a later change of FontStyle shows with the next change of position.
    const QFont* displayFont = DisplayFont(settings::Settings.FontStyle);
    const QFontMetrics metrics(displayFont != nullptr ? *displayFont : font());
    if (metrics.horizontalAdvance(ui::BytesToDisplay(text)) > kPathDisplayWidth) {
        text = profile::ShortenPath(text);
    }
    SetControlText(app::ids::IDC_PATH, platform::dos::AsciiUpperCopy(text));
}
