#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <QFont>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>

namespace ui {

// The kinds of ShowStatus. Scoped, so that no message code or bare number passes for a
// kind; the names are brought into `ui` so that callers write ui::STATUS_READY.
enum class StatusKind {
    STATUS_READY = 1,
    STATUS_PROCESSING = 2,
    STATUS_CAUTION_WIN = 3,
    STATUS_CAUTION_SYSTEM = 4,
    STATUS_CAUTION_BOOT = 5,
    STATUS_PENDING = 6,
    // Cautions about what the file holds, numbered apart from the six above so that the
    // numbers after 6 stay unknown kinds.
    STATUS_CAUTION_MARK = 21,       // a UTF-8 file with a byte order mark
    STATUS_DUPLICATE_SECTION = 22,  // `what`: the section's name
    STATUS_DUPLICATE_KEY = 23,      // `what`: the key's name
};
using enum StatusKind;

// What a screen reader announces of the strip: a notification, without size or focus, shown
// anew once a command has set its status, so that the status is spoken as it appears and the
// focus stays put.
// Its accessible name is the strip's text.
class StatusNotice : public QWidget {
    Q_OBJECT

  public:
    explicit StatusNotice(QWidget* parent);
};

// The sunken one-line strip at the bottom of the main window: a message at the left, a prompt
// at the right, both drawn in the display font the window hands it. Every change repaints at
// once, so a status shows while the long operation after it runs.
class StatusBar : public QWidget {
    Q_OBJECT

  public:
    explicit StatusBar(QWidget* parent);

    // One of the kinds above; `what` (bytes) completes kinds 2, 6, 22 and 23, the left text
    // then cut at 81 characters. Any other kind (a number cast on purpose) changes nothing.
    void ShowStatus(StatusKind kind, std::string_view what = {});
    // The caution for WIN.INI, SYSTEM.INI or BOOT.INI (name only, any case); nothing otherwise.
    void ShowCaution(std::string_view fileName);
    // Both texts (bytes, each cut at 255), repainted at once. Assistive technology is told once
    // the command that set them has run (no change for 100 ms), or at once when a modal dialog
    // blocks the window; a strip emptied of both texts is not announced.
    void SetStatusTexts(std::string_view left, std::string_view right);
    // The display font; the strip keeps a copy. Until the first call it draws in the system font.
    void SetStatusFont(const QFont& font);

    const std::string& LeftText() const { return leftText_; }
    // The kind last shown by ShowStatus; none once texts were set otherwise.
    std::optional<StatusKind> ShownKind() const { return shownKind_; }
    const std::string& RightText() const { return rightText_; }
    const std::optional<QFont>& StatusFont() const { return statusFont_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Tells assistive technology what the strip shows now.
    void Announce();

    QRect clientRect_;  // as the last SetStatusTexts took it; empty before
    QRect innerRect_;
    std::optional<QFont> statusFont_;
    std::string leftText_;
    std::string rightText_;
    std::optional<StatusKind> shownKind_;
    StatusNotice* notice_;
    QTimer announce_;  // restarted by each change: the last status of a command is announced
    QPointer<QWidget> watchedWindow_;  // the window whose modal dialogs announce it at once
};

}  // namespace ui
