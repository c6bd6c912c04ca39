#include "ui/bit_button.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "ui/accessible_widgets.h"

namespace ui {

namespace {

QPixmap LoadBitmap(int id) {
    return QPixmap(QStringLiteral(":/bitmaps/%1.bmp").arg(id));
}

// The size of the supplied bitmaps, kept when one cannot be loaded so the layout holds.
constexpr int kDefaultBitmapWidth = 25;
constexpr int kDefaultBitmapHeight = 19;

}  // namespace

BitButton::BitButton(QWidget* parent, int id, int x, int y, int disabledId, int normalId,
                     int pressedId, int focusedId)
    : QWidget(parent),
      id_(id),
      disabledBitmap_(LoadBitmap(disabledId)),
      normalBitmap_(LoadBitmap(normalId)),
      pressedBitmap_(LoadBitmap(pressedId)),
      focusedBitmap_(LoadBitmap(focusedId)) {
    InstallAccessibleWidgets();
    // Tab reaches the button; a click gives it the focus itself, as the press handler does.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);  // every pixel is painted
    bitmapWidth_ = pressedBitmap_.isNull() ? kDefaultBitmapWidth : pressedBitmap_.width();
    bitmapHeight_ = pressedBitmap_.isNull() ? kDefaultBitmapHeight : pressedBitmap_.height();
    setGeometry(x, y, bitmapWidth_ + 2, bitmapHeight_ + 2);
}

BitButton::~BitButton() = default;

void BitButton::SetDescription(const QString& text) {
    setAccessibleName(text);
    setToolTip(text);
}

void BitButton::Click() {
    if (isEnabled()) {
        PostCommand();
    }
}

void BitButton::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const int w = width();
    const int h = height();
    painter.fillRect(0, 0, w, 1, Qt::black);
    painter.fillRect(0, 0, 1, h, Qt::black);
    painter.fillRect(0, h - 1, w, 1, Qt::black);
    painter.fillRect(w - 1, 0, 1, h, Qt::black);

    const QPixmap* bitmap = &normalBitmap_;
    if (!isEnabled()) {
        bitmap = &disabledBitmap_;
    } else if (pressed_) {
        bitmap = &pressedBitmap_;
    } else if (hasFocus()) {
        bitmap = &focusedBitmap_;
    }
    if (bitmap->isNull()) {
        painter.fillRect(1, 1, bitmapWidth_, bitmapHeight_, QColor(192, 192, 192));
    } else {
        painter.drawPixmap(1, 1, *bitmap, 0, 0, bitmapWidth_, bitmapHeight_);
    }
}

void BitButton::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // A disabled button gets no mouse events at all.
    if (pressed_) {
        update();  // the space bar holds it already
        return;
    }
    if (!hasFocus()) {
        setFocus(Qt::MouseFocusReason);
    }
    pressed_ = true;
    tracking_ = true;
    // The press grabs the mouse until the release, wherever the pointer goes.
    update();
}

void BitButton::mouseMoveEvent(QMouseEvent* event) {
    const bool inside = rect().contains(event->position().toPoint());
    if (inside && tracking_ && !pressed_) {
        pressed_ = true;
        update();
    } else if (!inside && pressed_) {
        pressed_ = false;
        update();
    }
}

void BitButton::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !tracking_) {
        return;
    }
    tracking_ = false;
    if (pressed_) {
        pressed_ = false;
        repaint();
        PostCommand();
    }
}

void BitButton::keyPressEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Space) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Auto-repeated presses find the button pressed already and change nothing.
    if (isEnabled() && !pressed_ && !tracking_) {
        pressed_ = true;
        update();
    }
}

void BitButton::keyReleaseEvent(QKeyEvent* event) {
    if (event->key() != Qt::Key_Space) {
        QWidget::keyReleaseEvent(event);
        return;
    }
    // Auto-repeat sends a release before every repeated press; only the real release counts.
    if (event->isAutoRepeat()) {
        return;
    }
    if (pressed_ && !tracking_) {
        pressed_ = false;
        repaint();
        PostCommand();
    }
}

void BitButton::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void BitButton::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    // A space-bar press whose release will go to another control is dropped: the button is
    // drawn up again and fires nothing, rather than staying down and firing much later.
    if (pressed_ && !tracking_) {
        pressed_ = false;
    }
    update();
}

void BitButton::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        if (!isEnabled()) {
            // The release of a press in progress will never reach a disabled button; forget the
            // press so the button works again once it is enabled.
            pressed_ = false;
            tracking_ = false;
        }
        repaint();
    }
}

void BitButton::PostCommand() {
    // Queued, so the owner handles it after this input handler has returned.
    QMetaObject::invokeMethod(
        this, [this] { emit command(id_); }, Qt::QueuedConnection);
}

}  // namespace ui
