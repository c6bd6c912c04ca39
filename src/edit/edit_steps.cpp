/*
 * Holds the checks that editing commands make before they write. MayDelete chains them for a
 * deletion: attributes, confirmation, backup, and each failure ends the chain before the next
 * step. The steps share the Proceed flag in the window's state, which PassesAttributeChecks sets
 * and BackedUpOrAllowed returns, so the first has to run before the second. The two FileHas
 * functions read the names in a file and compare them with a new one.
 */
#include "edit/edit_steps.h"

#include "app/command_ids.h"
#include "app/main_window.h"
#include "platform/ini/ini_text.h"
#include "platform/ini/section_header.h"
#include "profile/file_utils.h"
#include "profile/key_list.h"
#include "profile/profile_target.h"
#include "profile/section_scanner.h"
#include "settings/program_settings.h"
#include "ui/message_dialog.h"
#include "ui/status_bar.h"

namespace edit {

namespace {

// Trims both sides and ignores ASCII case, so " Load " and "LOAD" are the same name.
bool SameName(std::string_view listed, std::string_view name) {
    return platform::dos::AsciiEqualIgnoreCase(platform::ini::TrimBlanks(listed),
                                               platform::ini::TrimBlanks(name));
}

}  // namespace

bool PassesAttributeChecks(app::MainWindow& window) {
    app::EditorState& state = window.State();
    // Clears what an earlier command may have left: a false still standing here would make
    // BackedUpOrAllowed stop this command too.
    state.Proceed = true;
    if (profile::IsReadOnly(state.FullPath)) {
        ui::ShowError(&window, ui::ERR_READ_ONLY);
        return false;
    }
    if (!profile::IsEditable(state.FullPath)) {
        ui::ShowError(&window, ui::ERR_NOT_ARCHIVE);
        return false;
    }
    return true;
}

bool Confirmed(app::MainWindow& window, Confirmation confirm, std::string_view what) {
    window.Status().ShowStatus(ui::STATUS_PENDING, window.State().FileName);
    const int answer = confirm(&window, what);
    // Set before the answer is looked at, so the pending message does not stay when the user
    // declines.
    window.Status().ShowStatus(ui::STATUS_READY);
    return answer == 1;
}

bool BackedUpOrAllowed(app::MainWindow& window) {
    if (settings::Settings.BackupFiles > 0) {
        window.MakeBackup();
    }
    // With backups off, this is still the value PassesAttributeChecks set, unless something
    // changed it in between.
    return window.State().Proceed;
}

bool MayDelete(app::MainWindow& window, int confirmSwitch, Confirmation confirm,
               std::string_view what) {
    if (!PassesAttributeChecks(window)) {
        return false;
    }
    if (confirmSwitch > 0 && !Confirmed(window, confirm, what)) {
        return false;
    }
    if (!BackedUpOrAllowed(window)) {
        return false;
    }
    // Blanked only after the last check, so a deletion that is refused or declined leaves both
    // values on display.
    window.SetControlText(app::ids::IDC_ORIGINAL, "");
    window.SetControlText(app::ids::IDC_NEWVALUE, "");
    return true;
}

bool FileHasSection(std::string_view fullPath, std::string_view name) {
    // Files for which UsesWinIniFunctions holds are read through the overload that takes no path.
    const std::vector<std::string> headers = profile::UsesWinIniFunctions(fullPath)
                                                 ? profile::AllSectionHeaders()
                                                 : profile::AllSectionHeaders(fullPath);
    for (const std::string_view header : headers) {
        // Headers are listed with their brackets, which come off before the comparison: "[Fonts]"
        // matches "fonts".
        if (SameName(platform::ini::StripSectionBrackets(header), name)) {
            return true;
        }
    }
    return false;
}

// A section without keys gives an empty list and so the answer false.
bool FileHasKey(std::string_view fullPath, std::string_view section, std::string_view name) {
    const std::vector<std::string> keys = profile::UsesWinIniFunctions(fullPath)
                                              ? profile::AllKeyNames(section)
                                              : profile::AllKeyNames(fullPath, section);
    for (const std::string& key : keys) {
        if (SameName(key, name)) {
            return true;
        }
    }
    return false;
}

}  // namespace edit
