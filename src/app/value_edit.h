#pragma once

#include <QLineEdit>

#include "platform/ini/line_limit.h"

namespace ui {
class TypingLimit;
}  // namespace ui

namespace app {

// The one-line edit for the new value. Typing and pasting stop at the one line limit of the
// 8-bit field, counted in bytes of UTF-8; a longer text set by the program is shown whole (as
// EM_LIMITTEXT limits only the user).
class ValueEdit : public QLineEdit {
    Q_OBJECT

  public:
    static constexpr qsizetype kTypedLimit = platform::ini::kMaxLineLength;

    explicit ValueEdit(QWidget* parent);

    // The program's text, of any length; the control is not modified afterwards.
    void SetShownText(const QString& text);

  protected:
    // Ctrl+Z and the redo keys undo typing while there is typing to undo; otherwise they are
    // left to the window's Edit menu, which undoes the file's writes.
    bool event(QEvent* event) override;

  private:
    ui::TypingLimit* limit_;
};

}  // namespace app
