#include "app/value_edit.h"

#include <QValidator>

// Only what the user types or pastes may not make a text over the limit grow. The control
// already holds the edited text while it validates, so the length shown before the edit is
// kept here: set before the program's own texts go in, and after every accepted change.
class TypedLengthValidator : public QValidator {
  public:
    explicit TypedLengthValidator(QLineEdit* edit) : QValidator(edit) {
        connect(edit, &QLineEdit::textChanged, this,
                [this](const QString& text) { shownLength_ = text.size(); });
    }

    void ExpectLength(qsizetype length) { shownLength_ = length; }

    State validate(QString& input, int& /*pos*/) const override {
        if (input.size() > ValueEdit::kTypedLimit && input.size() > shownLength_) {
            return Invalid;
        }
        return Acceptable;
    }

  private:
    qsizetype shownLength_ = 0;
};

ValueEdit::ValueEdit(QWidget* parent)
    : QLineEdit(parent), validator_(new TypedLengthValidator(this)) {
    setValidator(validator_);
}

void ValueEdit::SetShownText(const QString& text) {
    validator_->ExpectLength(text.size());
    setText(text);
}
