#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include <QLineEdit>

#include <gtest/gtest.h>

#include "app/command_ids.h"
#include "app/main_window.h"
#include "settings/program_settings.h"
#include "support/gui/main_window_fixture.h"
#include "support/gui/modal_answers.h"

// The real main window on a prefix of its own, with a file chosen as a user chooses it and
// every dialog answered through Answers().
class EditFixture : public MainWindowFixture {
  protected:
    static constexpr std::string_view kControlIni = "C:\\WINDOWS\\CONTROL.INI";
    static constexpr std::string_view kControlBak = "C:\\WINDOWS\\CONTROL.BAK";
    static constexpr std::string_view kWinIni = "C:\\WINDOWS\\WIN.INI";

    ModalAnswers& Answers() { return answers_; }

    // Writes `bytes` as the file (CONTROL.INI unless told), starts the window and chooses the
    // file from the file list of C:\WINDOWS.
    void Open(std::string_view bytes, std::string_view dosPath = kControlIni) {
        WriteDosFile(dosPath, bytes);
        StartWindow();
        const std::string_view name = dosPath.substr(dosPath.rfind('\\') + 1);
        ASSERT_TRUE(ChooseFile(name)) << name;
    }

    // The four confirmations and the backup switch, as the configuration dialog sets them.
    static void Switches(bool confirm, bool backup) {
        const std::int16_t c = confirm ? 1 : 0;
        settings::Settings.ConfirmOnExit = c;
        settings::Settings.ConfirmOnSectionDelete = c;
        settings::Settings.ConfirmOnEntryDelete = c;
        settings::Settings.ConfirmOnEntrySave = c;
        settings::Settings.ConfirmOnDiscard = c;
        settings::Settings.BackupFiles = backup ? 1 : 0;
    }

    // The file's bytes, or "<missing>".
    std::string File(std::string_view dosPath = kControlIni) const {
        return ReadDosFile(dosPath).value_or("<missing>");
    }

    bool Exists(std::string_view dosPath) const {
        return std::filesystem::exists(HostPath(dosPath));
    }

    QLineEdit& Edit() { return Window().NewValueEdit(); }
    app::EditorState& State() { return Window().State(); }

    // The caption of the dialog shown `index`-th, and the title line (1001) of a message.
    std::string Caption(std::size_t index) const {
        return index < answers_.Shown().size() ? answers_.Shown()[index].title.toStdString()
                                               : "<none>";
    }
    std::string Title(std::size_t index) const { return ShownText(index, 1001); }
    std::string ShownText(std::size_t index, int id) const {
        if (index >= answers_.Shown().size()) {
            return "<none>";
        }
        const auto& texts = answers_.Shown()[index].texts;
        const auto it = texts.find(id);
        return it == texts.end() ? "<no control>" : it->second.toStdString();
    }
    std::size_t DialogCount() const { return answers_.Shown().size(); }

  private:
    ModalAnswers answers_;
};

inline constexpr const char* kReadOnlyText =
    "The target .INI file is tagged with the \"Read Only\" attribute and cannot be edited by INI "
    "Quintell at this time.  The file attribute can be reset from File Manager.";
inline constexpr const char* kNotArchiveText =
    "The target .INI file has a non-Archive file attribute tag and cannot be edited by INI "
    "Quintell at this time.  The file attribute can be reset from File Manager.";
inline constexpr const char* kBackupQuestion =
    "INI Quintell is unable to create a backup file for the selected .INI file.  Do you wish to "
    "continue with saving the current changes to the original .INI file?";
