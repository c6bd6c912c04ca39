#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "ui/dialog_base.h"

namespace settings {
struct ProgramSettings;
}  // namespace settings

namespace ui {

using settings::ProgramSettings;

// The configuration dialog's record: one word per setting control, in the controls' creation
// order 1001 to 1012 (0 not checked, 1 checked). Words 1-5 are the four confirmation switches
// and the backup switch, words 6-8 the backup extensions BAK, DOC, TXT, words 9-12 the font
// styles normal, bold, bold italic, italic.
struct ConfigTransfer {
    static constexpr int kWords = 12;
    std::array<std::uint16_t, kWords> words{};
};

// The seven settings of the configuration command in one modal dialog (DIALOG_CONFIGURE):
// five check boxes 1001-1005 and two groups of radio buttons, 1006-1008 and 1009-1012.
// Set-up checks each control from its word; OK reads every control back into its word before
// the dialog ends; Cancel reads nothing.
class ConfigDialog : public DialogBase {
    Q_OBJECT

  public:
    static constexpr int kFirstControl = 1001;

    ConfigDialog(QWidget* parent, std::string_view resourceName);

    // Must outlive the dialog run.
    void SetTransfer(ConfigTransfer* record) { record_ = record; }

  protected:
    void TransferIn() override;
    void TransferOut() override;

  private:
    ConfigTransfer* record_ = nullptr;
};

// The record as the dialog opens on `settings`: the switches as they are (any value but 0 or 1
// as well), each radio word 1 only for the value it stands for.
ConfigTransfer MakeConfigTransfer(const settings::ProgramSettings& settings);

// The record taken back after OK: words 1-5 into the switches; in each radio group the checked
// button's value, the setting left as it was when none is checked.
void TakeConfigTransfer(const ConfigTransfer& record, settings::ProgramSettings& settings);

}  // namespace ui
