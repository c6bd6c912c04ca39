#include "app/value_edit.h"

#include <QValidator>

namespace {

// setText() bypasses a validator, so only what the user types or pastes is checked here:
// an edit may not make a text longer than the limit grow.
class TypedLengthValidator : public QValidator {
  public:
    explicit TypedLengthValidator(QLineEdit* edit) : QValidator(edit), edit_(edit) {}

    State validate(QString& input, int& /*pos*/) const override {
        if (input.size() > ValueEdit::kTypedLimit && input.size() > edit_->text().size()) {
            return Invalid;
        }
        return Acceptable;
    }

  private:
    QLineEdit* edit_;
};

}  // namespace

ValueEdit::ValueEdit(QWidget* parent) : QLineEdit(parent) {
    setValidator(new TypedLengthValidator(this));
}
