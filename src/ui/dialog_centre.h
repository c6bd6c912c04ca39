#pragma once

#include <QPoint>
#include <QSize>

namespace ui {

// Where a dialog's window goes: half the screen less half the client size, each halving
// truncated toward zero.
inline QPoint CentredTopLeft(QSize screen, QSize client) {
    return QPoint(screen.width() / 2 - client.width() / 2,
                  screen.height() / 2 - client.height() / 2);
}

}  // namespace ui
