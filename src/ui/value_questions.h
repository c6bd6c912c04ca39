#pragma once

#include <string>
#include <string_view>

class QWidget;

// The questions about a typed value and about the file under it: each with the texts the user
// reads, and Yes, No and (where it has one) Cancel.
namespace ui {

enum class ValueAnswer { Yes, No, Cancel };

// A stand-in for the user (ui/modal.h) answers 1 for Yes, 3 for No, anything else as Escape.

// "Save the changed value of KEY?" Yes / No / Cancel; Escape and a dialog that cannot run
// answer Cancel.
ValueAnswer AskSaveChanged(QWidget* parent, std::string_view key);
// Another program changed the value since it was read: both are shown. Yes / No; Escape No.
ValueAnswer AskOverwrite(QWidget* parent, std::string_view key, std::string_view asRead,
                         std::string_view onDisk);
// A value typed before the program was ended last time: restore it? Yes / No; Escape No.
ValueAnswer AskRestoreRecovered(QWidget* parent, std::string_view key, std::string_view file);

// The texts, for tests and for whoever reads them out.
std::string SaveChangedText(std::string_view key);
std::string OverwriteText(std::string_view key, std::string_view asRead, std::string_view onDisk);
std::string RestoreRecoveredText(std::string_view key, std::string_view file);

}  // namespace ui
