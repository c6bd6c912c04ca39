#include "ui/value_questions.h"

#include <QAbstractButton>
#include <QMessageBox>

#include "ui/modal.h"
#include "ui/text_codec.h"

namespace ui {

namespace {

ValueAnswer Ask(QWidget* parent, const QString& title, std::string_view text,
                QMessageBox::StandardButtons buttons, ValueAnswer onEscape) {
    QMessageBox box(QMessageBox::Question, title, BytesToDisplay(text), buttons, parent);
    box.setDefaultButton(QMessageBox::Yes);
    const int result = ExecModal(box);
    // A stand-in that answered without pressing a button (modal.h) gives 1 for Yes, 3 for No
    // and anything else as Escape.
    QAbstractButton* clicked = box.clickedButton();
    if (clicked == nullptr) {
        return result == 1 ? ValueAnswer::Yes : result == 3 ? ValueAnswer::No : onEscape;
    }
    switch (box.standardButton(clicked)) {
        case QMessageBox::Yes:
            return ValueAnswer::Yes;
        case QMessageBox::No:
            return ValueAnswer::No;
        default:
            return onEscape;
    }
}

}  // namespace

std::string SaveChangedText(std::string_view key) {
    return "Save the changed value of " + std::string(key) + "?";
}

std::string OverwriteText(std::string_view key, std::string_view asRead, std::string_view onDisk) {
    return "Another program changed the value of " + std::string(key) +
           " since it was read.\n\nAs read:  " + std::string(asRead) +
           "\nNow in the file:  " + std::string(onDisk) + "\n\nSave over it?";
}

std::string RestoreRecoveredText(std::string_view key, std::string_view file) {
    return "A changed value of " + std::string(key) + " in " + std::string(file) +
           " was not saved. Restore it?";
}

ValueAnswer AskSaveChanged(QWidget* parent, std::string_view key) {
    return Ask(parent, QStringLiteral("Unsaved Value"), SaveChangedText(key),
               QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, ValueAnswer::Cancel);
}

ValueAnswer AskOverwrite(QWidget* parent, std::string_view key, std::string_view asRead,
                         std::string_view onDisk) {
    return Ask(parent, QStringLiteral("Value Changed on Disk"), OverwriteText(key, asRead, onDisk),
               QMessageBox::Yes | QMessageBox::No, ValueAnswer::No);
}

ValueAnswer AskRestoreRecovered(QWidget* parent, std::string_view key, std::string_view file) {
    return Ask(parent, QStringLiteral("Unsaved Value"), RestoreRecoveredText(key, file),
               QMessageBox::Yes | QMessageBox::No, ValueAnswer::No);
}

}  // namespace ui
