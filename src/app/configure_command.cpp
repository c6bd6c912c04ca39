// The configuration command: the seven settings of ConfigDialog, applied at once on OK and
// written to the settings file with all the others.
#include "app/main_window.h"
#include "settings/program_settings.h"
#include "ui/config_dialog.h"
#include "ui/modal.h"

namespace app {

void MainWindow::Configure() {
    const std::int16_t styleBefore = settings::Settings.FontStyle;

    ui::ConfigDialog dialog(this, "DIALOG_CONFIGURE");
    ui::ConfigTransfer record = ui::MakeConfigTransfer(settings::Settings);
    dialog.SetTransfer(&record);
    if (ui::ExecModal(dialog) != 1) {
        return;
    }

    ui::TakeConfigTransfer(record, settings::Settings);
    // Every OK applies the font again, changed or not.
    ApplyFont(settings::Settings.FontStyle);
    if (settings::Settings.FontStyle != styleBefore) {
        // The five labels are painted on the client area in the display font; marking the
        // frame window alone would not reach it.
        if (QWidget* area = centralWidget()) {
            area->update();
        }
        update();
    }
    settings::SaveSettings();
}

}  // namespace app
