#pragma once

#include <QLineEdit>

namespace ui {
class TypingLimit;
}  // namespace ui

namespace app {

// The one-line edit for the new value. Typing stops at 254 characters of the 8-bit field,
// that is 254 bytes of UTF-8, but a longer value set by the program is shown whole (as
// EM_LIMITTEXT limits only the user).
class ValueEdit : public QLineEdit {
    Q_OBJECT

  public:
    static constexpr int kTypedLimit = 254;

    explicit ValueEdit(QWidget* parent);

    // The program's text, of any length; the control is not modified afterwards.
    void SetShownText(const QString& text);

  private:
    ui::TypingLimit* limit_;
};

}  // namespace app
