/*
 * Shows short fixed texts with one or two buttons and hands back the answer. The confirmations
 * compose a sentence, cut it to one slot and pass it on with a help topic, while the exit question
 * and the About box fill their slots directly. All of them go through RunLines, which attaches the
 * slots before the modal run so that TransferIn can copy them into the labels. The slots live in
 * the calling function and so outlast the dialog.
 */
#include "ui/lines_dialog.h"

#include <array>

#include <QLabel>

#include "quintl/app_info.h"
#include "ui/modal.h"
#include "ui/text_codec.h"
#include "ui/text_cut.h"

namespace ui {

LinesDialog::LinesDialog(QWidget* parent, std::string_view resourceName, int lineCount)
    : DialogBase(parent, ui::FindDialogTemplate(resourceName)), lineCount_(lineCount) {}

void LinesDialog::TransferIn() {
    if (record_ == nullptr) {
        return;
    }
    // Ids count from 1 and slots from 0, so slot 0 fills control 1001. Only a pointer is held, so
    // lineCount_ must not exceed the slots behind it; an id without a label is skipped.
    for (int i = 1; i <= lineCount_; ++i) {
        if (auto* label = qobject_cast<QLabel*>(Control(1000 + i))) {
            label->setText(ui::BytesToDisplay(record_[i - 1].view()));
        }
    }
}

namespace {

// A record of twelve slots, of which each use fills the first few.
using LineTexts = std::array<LineText, 12>;

// Names this long or longer are not spelt out in a deletion confirmation.
constexpr std::size_t kSectionNameShown = 50;
constexpr std::size_t kKeyNameShown = 40;

int RunLines(QWidget* parent, const char* resource, LineTexts& lines, int count,
             unsigned long helpTopic) {
    LinesDialog dialog(parent, resource, count);
    dialog.SetHelpTopic(helpTopic);
    dialog.SetTransfer(lines.data());
    return ExecModal(dialog);
}

int Confirm(QWidget* parent, const std::string& text, unsigned long helpTopic) {
    LineTexts lines;
    // A slot holds 160 bytes; a longer name (possible with long file names) is cut with it,
    // never written past the slot.
    lines[0] = CutText(text, LineText::kCapacity);
    return RunLines(parent, "DIALOG_CONFIRM_ENTRY", lines, 1, helpTopic);
}

}  // namespace

std::string ConfirmSaveText(std::string_view fileName) {
    std::string text = "Ready to make selected changes to ";
    text += fileName;
    text += " file.  Awaiting user confirmation...";
    return text;
}

std::string ConfirmDeleteSectionText(std::string_view section) {
    std::string text = "Ready to delete ";
    // size() counts bytes, not letters: 49 are still spelt out, and 25 two-byte characters already
    // reach the limit of 50.
    text += section.size() >= kSectionNameShown ? std::string_view("selected") : section;
    text += " section.  Awaiting user confirmation...";
    return text;
}

std::string ConfirmDeleteKeyText(std::string_view key) {
    std::string text = "Ready to delete ";
    // At most 39 bytes of name join 84 of fixed text, 123 in all, so this sentence always fits its
    // slot.
    text += key.size() >= kKeyNameShown ? std::string_view("selected") : key;
    text += " keyname and associated entry string.  Awaiting user confirmation...";
    return text;
}

int ConfirmSave(QWidget* parent, std::string_view fileName) {
    return Confirm(parent, ConfirmSaveText(fileName), 20);  // save-value
}

int ConfirmDeleteSection(QWidget* parent, std::string_view section) {
    return Confirm(parent, ConfirmDeleteSectionText(section), 24);  // delete-section
}

int ConfirmDeleteKey(QWidget* parent, std::string_view key) {
    return Confirm(parent, ConfirmDeleteKeyText(key), 26);  // delete-key
}

int ConfirmExit(QWidget* parent) {
    LineTexts lines;
    lines[0] = "Are you sure you wish to close";
    lines[1] = "Ini Quintell at this time?";
    return RunLines(parent, "DIALOG_CONFIRM", lines, 2, 37);  // exit
}

void ShowAbout(QWidget* parent) {
    LineTexts lines;
    lines[0] = "INI Quintell for Windows";
    // The literals are joined at compile time, so QUINTL_VERSION has to be a string literal.
    lines[1] = "Version " QUINTL_VERSION " for Linux and Qt";
    lines[2] = "Free software, MIT licence";
    lines[3] = "The INI Quintell developers";
    // The answer is dropped, as OK is the only button.
    RunLines(parent, "DIALOG_ABOUT", lines, 4, 0);
}

}  // namespace ui
