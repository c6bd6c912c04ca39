#include "app/accessible_caption.h"

#include <QFontMetrics>

namespace app {

AccessibleCaption::AccessibleCaption(const QString& text, QWidget* control, QPoint topLeft,
                                     QWidget* parent)
    : QLabel(text, parent) {
    setTextFormat(Qt::PlainText);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAutoFillBackground(false);
    // Qt relates a label to its buddy both ways on the accessibility bus.
    setBuddy(control);
    const QFontMetrics metrics(font());
    setGeometry(QRect(topLeft, QSize(metrics.horizontalAdvance(text) + 1, metrics.height())));
}

void AccessibleCaption::paintEvent(QPaintEvent* /*event*/) {}

}  // namespace app
