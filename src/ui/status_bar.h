#pragma once

#include <QFont>
#include <QRect>
#include <QWidget>
#include <optional>
#include <string>
#include <string_view>

namespace ui {

// The six kinds of ShowStatus. Scoped, so that no message code or bare number passes for a
// kind; the names are brought into `ui` so that callers write ui::STATUS_READY.
enum class StatusKind {
    STATUS_READY = 1,
    STATUS_PROCESSING = 2,
    STATUS_CAUTION_WIN = 3,
    STATUS_CAUTION_SYSTEM = 4,
    STATUS_CAUTION_BOOT = 5,
    STATUS_PENDING = 6,
};
using enum StatusKind;

// The sunken one-line strip at the bottom of the main window: a message at the left, a prompt
// at the right, both drawn in the display font the window hands it. Every change repaints at
// once, so a status shows while the long operation after it runs.
class StatusBar : public QWidget {
    Q_OBJECT

  public:
    explicit StatusBar(QWidget* parent);

    // One of the six kinds; `what` (bytes) completes kinds 2 and 6, the left text then cut at
    // 81 characters. Any other kind (a number cast on purpose) changes nothing.
    void ShowStatus(StatusKind kind, std::string_view what = {});
    // The caution for WIN.INI, SYSTEM.INI or BOOT.INI (name only, any case); nothing otherwise.
    void ShowCaution(std::string_view fileName);
    // Both texts (bytes, each cut at 255), repainted at once.
    void SetStatusTexts(std::string_view left, std::string_view right);
    // The display font; the strip keeps a copy. Until the first call it draws in the system font.
    void SetStatusFont(const QFont& font);

    const std::string& LeftText() const { return leftText_; }
    const std::string& RightText() const { return rightText_; }
    const std::optional<QFont>& StatusFont() const { return statusFont_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QRect clientRect_;  // as the last SetStatusTexts took it; empty before
    QRect innerRect_;
    std::optional<QFont> statusFont_;
    std::string leftText_;
    std::string rightText_;
};

}  // namespace ui
