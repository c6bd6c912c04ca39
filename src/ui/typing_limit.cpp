#include "ui/typing_limit.h"

#include <algorithm>
#include <limits>

#include <QLineEdit>

namespace ui {

namespace {

// Bytes of the character that starts at `at`, and how many UTF-16 units it takes.
std::pair<qsizetype, qsizetype> CharAt(QStringView text, qsizetype at) {
    const char16_t unit = text[at].unicode();
    if (QChar::isHighSurrogate(unit) && at + 1 < text.size() &&
        QChar::isLowSurrogate(text[at + 1].unicode())) {
        return {4, 2};
    }
    if (unit < 0x80) {
        return {1, 1};
    }
    return {unit < 0x800 ? 2 : 3, 1};
}

}  // namespace

TypingLimit::TypingLimit(QLineEdit* edit, qsizetype bytes) : QValidator(edit), limit_(bytes) {
    // The limit in bytes governs; the edit's own limit in characters (32767 unless set) would
    // cut a longer text the program puts in.
    edit->setMaxLength(std::numeric_limits<int>::max());
    connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) { shown_ = text; });
    // A paste cut to fit goes in as a new text, which would clear the modified flag.
    connect(edit, &QLineEdit::textEdited, edit, [edit] { edit->setModified(true); });
}

void TypingLimit::Expect(const QString& text) {
    shown_ = text;
}

qsizetype TypingLimit::Bytes(QStringView text) {
    qsizetype bytes = 0;
    for (qsizetype at = 0; at < text.size();) {
        const auto [size, units] = CharAt(text, at);
        bytes += size;
        at += units;
    }
    return bytes;
}

QValidator::State TypingLimit::validate(QString& input, int& pos) const {
    const qsizetype limit = std::max(limit_, Bytes(shown_));
    const qsizetype bytes = Bytes(input);
    if (bytes <= limit) {
        return Acceptable;
    }
    // The edit put new text between a head and a tail that the text already had.
    qsizetype head = 0;
    while (head < shown_.size() && head < input.size() && shown_[head] == input[head]) {
        ++head;
    }
    if (head > 0 && head < input.size() && input[head - 1].isHighSurrogate()) {
        --head;  // a character is taken or left whole
    }
    qsizetype tail = 0;
    while (tail < shown_.size() - head && tail < input.size() - head &&
           shown_[shown_.size() - 1 - tail] == input[input.size() - 1 - tail]) {
        ++tail;
    }
    if (tail > 0 && QChar::isLowSurrogate(input[input.size() - tail].unicode())) {
        --tail;
    }
    const qsizetype end = input.size() - tail;
    const QStringView inserted = QStringView(input).mid(head, end - head);
    // Keep the longest run of whole characters from the start of the insertion that fits.
    qsizetype room = limit - (bytes - Bytes(inserted));
    qsizetype keep = 0;
    while (keep < inserted.size()) {
        const auto [size, units] = CharAt(inserted, keep);
        if (size > room) {
            break;
        }
        room -= size;
        keep += units;
    }
    if (room < 0) {
        return Invalid;
    }
    if (keep == inserted.size()) {
        return Acceptable;
    }
    if (keep == 0 && head + tail == shown_.size()) {
        return Invalid;  // nothing fits and nothing was replaced: the text stays unmodified
    }
    input.remove(head + keep, inserted.size() - keep);
    pos = static_cast<int>(head + keep);
    return Acceptable;
}

}  // namespace ui
