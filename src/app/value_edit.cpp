#include "app/value_edit.h"

#include <QValidator>
#include <algorithm>

// Only what the user types or pastes may not make a text over the limit grow. The control
// already holds the edited text while it validates, so the text shown before the edit is kept
// here: set before the program's own texts go in, and after every accepted change. A paste
// that would pass the limit goes in as far as it fits, as an edit control with a text limit
// takes it.
class TypedLengthValidator : public QValidator {
  public:
    explicit TypedLengthValidator(QLineEdit* edit) : QValidator(edit) {
        connect(edit, &QLineEdit::textChanged, this,
                [this](const QString& text) { shown_ = text; });
    }

    void Expect(const QString& text) { shown_ = text; }

    State validate(QString& input, int& pos) const override {
        const qsizetype limit = std::max<qsizetype>(ValueEdit::kTypedLimit, shown_.size());
        if (input.size() <= limit) {
            return Acceptable;
        }
        // The edit put new text between a head and a tail that the shown text already had.
        qsizetype head = 0;
        while (head < shown_.size() && head < input.size() && shown_[head] == input[head]) {
            ++head;
        }
        qsizetype tail = 0;
        while (tail < shown_.size() - head && tail < input.size() - head &&
               shown_[shown_.size() - 1 - tail] == input[input.size() - 1 - tail]) {
            ++tail;
        }
        const qsizetype inserted = input.size() - head - tail;
        const qsizetype excess = input.size() - limit;
        if (excess > inserted) {
            return Invalid;
        }
        qsizetype keep = inserted - excess;
        if (keep > 0 && input[head + keep - 1].isHighSurrogate()) {
            --keep;  // never half a character
        }
        input.remove(head + keep, inserted - keep);
        pos = static_cast<int>(head + keep);
        return Acceptable;
    }

  private:
    QString shown_;
};

ValueEdit::ValueEdit(QWidget* parent)
    : QLineEdit(parent), validator_(new TypedLengthValidator(this)) {
    setValidator(validator_);
    // A paste cut to fit is put in as a new text, which would clear the modified flag; it is
    // still the user's edit.
    connect(this, &QLineEdit::textEdited, this, [this] { setModified(true); });
}

void ValueEdit::SetShownText(const QString& text) {
    validator_->Expect(text);
    setText(text);
}
