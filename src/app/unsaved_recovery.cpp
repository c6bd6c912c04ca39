// The value typed and not saved when the session ended: kept, and offered at the next start.
#include <QLineEdit>

#include "app/main_window.h"
#include "platform/dos/ascii_case.h"
#include "settings/unsaved_value.h"
#include "ui/status_bar.h"
#include "ui/text_codec.h"
#include "ui/value_questions.h"

namespace app {

void MainWindow::KeepUnsavedValue() {
    if (!editor_.ValueChanged()) {
        return;
    }
    const EditorState& state = State();
    (void)settings::KeepUnsavedValue(
        {state.FullPath.str(), state.Section.str(), state.Key.str(), editor_.TypedValue()});
}

void MainWindow::OfferUnsavedValue() {
    const std::optional<settings::UnsavedValue> unsaved = settings::TakeUnsavedValue();
    if (!unsaved ||
        ui::AskRestoreRecovered(this, unsaved->key, unsaved->file) != ui::ValueAnswer::Yes) {
        return;
    }
    editor_.OpenNamedFile(unsaved->file);
    const bool opened = platform::dos::AsciiEqualIgnoreCase(State().FullPath, unsaved->file);
    if (opened && editor_.ChooseEntry(unsaved->section, unsaved->key) &&
        NewValueEdit().isEnabled()) {
        // As typed: not saved, and asked about before it is dropped.
        NewValueEdit().setText(ui::BytesToDisplay(unsaved->value));
        NewValueEdit().setModified(true);
    } else if (opened) {
        Status().SetStatusTexts("Caution: unsaved value not restored...",
                                unsaved->key + " is no longer in the file.");
    }
    FollowOpenFile();
}

}  // namespace app
