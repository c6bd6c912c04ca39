#pragma once

#include <string_view>

namespace app {
class MainWindow;
}  // namespace app
class QWidget;

// The steps every writing command shares: the attribute checks, the confirmation with its
// status messages, the backup when switched on, and the tests of a new name against the file
// as it is on disk now (another program may have changed it since the lists were filled).
namespace edit {

// Sets Proceed and refuses a read-only file (ERR_READ_ONLY), then one that is not editable
// (ERR_NOT_ARCHIVE). True when the command may go on.
bool PassesAttributeChecks(app::MainWindow& window);

// "Changes pending to <FileName>..." while `confirm` asks, "Ready..." afterwards whatever the
// answer. True when the user answered 1.
using Confirmation = int (*)(QWidget* parent, std::string_view what);
bool Confirmed(app::MainWindow& window, Confirmation confirm, std::string_view what);

// MakeBackup when "Backup Files" is on. True when the command may write (Proceed).
bool BackedUpOrAllowed(app::MainWindow& window);

// The steps before a deletion: the attribute checks, the confirmation when `confirmSwitch` is
// on, the backup; then the two value displays are blanked. True when the deletion may be made.
bool MayDelete(app::MainWindow& window, int confirmSwitch, Confirmation confirm,
               std::string_view what);

// Whether the current file now holds a section, or a key of the section, that the profile
// functions would take for `name` (blanks around a name and ASCII case do not count).
bool FileHasSection(std::string_view fullPath, std::string_view name);
bool FileHasKey(std::string_view fullPath, std::string_view section, std::string_view name);

}  // namespace edit
