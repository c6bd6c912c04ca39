#include "app/value_edit.h"

#include "ui/typing_limit.h"

namespace app {

ValueEdit::ValueEdit(QWidget* parent)
    : QLineEdit(parent), limit_(new ui::TypingLimit(this, kTypedLimit)) {
    setValidator(limit_);
}

void ValueEdit::SetShownText(const QString& text) {
    limit_->Expect(text);
    setText(text);
}

}  // namespace app
