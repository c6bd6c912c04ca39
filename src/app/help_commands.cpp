// The help buttons and the three help commands of the main window.
#include "app/command_ids.h"
#include "app/main_window.h"
#include "help/known_names.h"
#include "profile/support_paths.h"
#include "services/help_engine.h"

namespace app {

namespace {

// The section's number in the current file's section table; 0 for a file without one.
int KnownSectionOf(int fileNumber, std::string_view section) {
    const help::SectionTable table = help::SectionTableOf(fileNumber);
    return table.names.empty() ? 0 : help::KnownSectionIndex(table.names, section);
}

}  // namespace

void MainWindow::UpdateHelpButtons() {
    if (!services::HelpFileExists(profile::IniHelpPath.c_str())) {
        EnableControl(app::ids::IDB_FILE_HELP, false);
        EnableControl(app::ids::IDB_SECTION_HELP, false);
        return;
    }
    const int file = help::KnownFileIndex(State().FileName);
    EnableControl(app::ids::IDB_FILE_HELP, file != 0);
    EnableControl(app::ids::IDB_SECTION_HELP, KnownSectionOf(file, State().Section) != 0);
}

// The program's help file is not tested first: the help engine reports a missing file.
void MainWindow::HelpContents() {
    services::WinHelp(this, profile::ProgramHelpPath.c_str(), services::HELP_CONTENTS, 0);
}

void MainWindow::FileHelp() {
    const int file = help::KnownFileIndex(State().FileName);
    if (file >= 1 && file <= static_cast<int>(help::KnownFiles.size())) {
        const int context = help::kFileContextBase + file;
        services::WinHelp(this, profile::IniHelpPath.c_str(), services::HELP_CONTEXT,
                          static_cast<unsigned long>(context));
    }
}

// A section that is not in the file's table opens the file's general section topic, the
// table's base number itself.
void MainWindow::SectionHelp() {
    const int file = help::KnownFileIndex(State().FileName);
    const help::SectionTable table = help::SectionTableOf(file);
    if (table.contextBase == 0) {
        return;
    }
    const int context = table.contextBase + help::KnownSectionIndex(table.names, State().Section);
    services::WinHelp(this, profile::IniHelpPath.c_str(), services::HELP_CONTEXT,
                      static_cast<unsigned long>(context));
}

}  // namespace app
