/*
 * Paints rectangles and straight lines as filled runs of pixels worked out in whole numbers.
 */
#include "ui/gdi_draw.h"

#include <algorithm>

#include <QPainter>

namespace ui {

void GdiRectangle(QPainter& painter, const GdiRect& rect, std::optional<QColor> pen,
                  std::optional<QColor> brush) {
    // Without this return, a rectangle of zero width would still get its one-pixel side edges.
    if (rect.IsEmpty()) {
        return;
    }
    const QRect r = rect.ToQRect();
    if (brush) {
        painter.fillRect(r, *brush);
    }
    if (pen) {
        painter.fillRect(r.left(), r.top(), r.width(), 1, *pen);
        // QRect's bottom() and right() are the last pixels inside: a bottom of 10 paints row 9.
        painter.fillRect(r.left(), r.bottom(), r.width(), 1, *pen);
        painter.fillRect(r.left(), r.top(), 1, r.height(), *pen);
        painter.fillRect(r.right(), r.top(), 1, r.height(), *pen);
    }
}

void GdiLine(QPainter& painter, QPoint from, QPoint to, QColor pen) {
    if (from == to) {
        return;
    }
    if (from.y() == to.y()) {
        const int step = to.x() > from.x() ? 1 : -1;
        // Stops one step short of the end point: from 5 to 2 paints 5, 4 and 3. A QRect needs its
        // smaller corner first, hence min and max.
        const int last = to.x() - step;
        painter.fillRect(QRect(QPoint(std::min(from.x(), last), from.y()),
                               QPoint(std::max(from.x(), last), from.y())),
                         pen);
    } else if (from.x() == to.x()) {
        const int step = to.y() > from.y() ? 1 : -1;
        const int last = to.y() - step;
        painter.fillRect(QRect(QPoint(from.x(), std::min(from.y(), last)),
                               QPoint(from.x(), std::max(from.y(), last))),
                         pen);
    }
    // Slanted lines: the program draws none.
}

}  // namespace ui
