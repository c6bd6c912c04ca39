#include "ui/value_questions.h"

#include <algorithm>

#include <QFontMetrics>

#include "ui/dialog_template.h"
#include "ui/message_dialog.h"
#include "ui/text_codec.h"
#include "ui/text_cut.h"

namespace ui {

namespace {

struct Question {
    ValueQuestion code;
    const char* resource;
    const char* title;
    unsigned long helpTopic;  // the context number of its topic in the program's help
};

constexpr Question kQuestions[] = {
    {ASK_SAVE_CHANGED, "DIALOG_ERRORMSG_YESNOCANCEL", "Unsaved Value", 81},
    {ASK_OVERWRITE, "DIALOG_ERRORMSG_YESNO_LONG", "Value Changed on Disk", 82},
    {ASK_RESTORE_UNSAVED, "DIALOG_ERRORMSG_YESNO_LONG", "Unsaved Value", 84},
};

// The longest name, value and path spelt out in full; a longer one is shown by its start, so
// that every question fits the message dialog's 255 characters whole.
constexpr std::size_t kKeyShown = 40;
constexpr std::size_t kValueShown = 50;
constexpr std::size_t kPathShown = 80;

// The width of the message field (173 dialog units) in the dialog font, in pixels.
int FieldWidth() {
    return DialogUnitsToPixels(QSize(173, 0), DialogBaseUnits(DialogFont())).width();
}

// `text` whole when it has at most `limit` bytes and fits `width` pixels after `before` on one
// line of the field; else its start with "...". A word wider than the field would not wrap but
// run past its edge.
std::string Shown(std::string_view text, std::size_t limit, std::string_view before = {}) {
    const QFontMetrics metrics(DialogFont());
    const int width = FieldWidth() - metrics.horizontalAdvance(BytesToDisplay(before));
    const auto fits = [&](const std::string& shown) {
        return metrics.horizontalAdvance(BytesToDisplay(shown)) <= width;
    };
    if (text.size() <= limit && fits(std::string(text))) {
        return std::string(text);
    }
    std::string shown = "...";
    for (std::size_t n = std::min(limit, text.size() - 1); n > 0; --n) {
        shown = CutText(text, n) + "...";
        if (fits(shown)) {
            break;
        }
    }
    return shown;
}

ValueAnswer Ask(QWidget* parent, ValueQuestion code, std::string_view text, ValueAnswer onEscape) {
    for (const Question& q : kQuestions) {
        if (q.code == code) {
            // 1 YES, 3 NO in the question with CANCEL, 2 NO in one without, or Escape.
            switch (AskText(parent, q.resource, q.title, text, q.helpTopic)) {
                case 1:
                    return ValueAnswer::Yes;
                case 3:
                    return ValueAnswer::No;
                default:
                    return onEscape;
            }
        }
    }
    return onEscape;
}

}  // namespace

std::string SaveChangedText(std::string_view key) {
    return "Save the changed value of " + Shown(key, kKeyShown) + "?";
}

std::string OverwriteText(std::string_view key, std::string_view asRead, std::string_view onDisk) {
    return "Another program changed the value of " + Shown(key, kKeyShown) +
           " since it was read.\n\nAs read:  " + Shown(asRead, kValueShown, "As read:  ") +
           "\nNow in the file:  " + Shown(onDisk, kValueShown, "Now in the file:  ") +
           "\n\nSave over it?";
}

std::string RestoreRecoveredText(std::string_view key, std::string_view file) {
    return "A changed value of " + Shown(key, kKeyShown) + " in " + Shown(file, kPathShown) +
           " was not saved. Restore it?";
}

ValueAnswer AskSaveChanged(QWidget* parent, std::string_view key) {
    return Ask(parent, ASK_SAVE_CHANGED, SaveChangedText(key), ValueAnswer::Cancel);
}

ValueAnswer AskOverwrite(QWidget* parent, std::string_view key, std::string_view asRead,
                         std::string_view onDisk) {
    // Its NO is id 2, as Escape.
    return Ask(parent, ASK_OVERWRITE, OverwriteText(key, asRead, onDisk), ValueAnswer::No);
}

ValueAnswer AskRestoreRecovered(QWidget* parent, std::string_view key, std::string_view file) {
    return Ask(parent, ASK_RESTORE_UNSAVED, RestoreRecoveredText(key, file), ValueAnswer::No);
}

}  // namespace ui
