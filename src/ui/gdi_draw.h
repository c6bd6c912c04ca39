#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>

class QPainter;

// Drawing with the pixel rules of the original platform: rectangles are given as left, top,
// right, bottom with right and bottom exclusive; a line does not draw its end point; nothing is
// antialiased.
namespace ui {

struct GdiRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool IsEmpty() const { return right <= left || bottom <= top; }
    static GdiRect FromQRect(const QRect& r) {
        return {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
    }
    QRect ToQRect() const { return QRect(left, top, right - left, bottom - top); }
};

// Outline with `pen` on the border pixels, fill the inside with `brush`.
void GdiRectangle(QPainter& painter, const GdiRect& rect, QColor pen, QColor brush);

// A horizontal or vertical line from `from` towards `to`, leaving out `to` itself.
void GdiLine(QPainter& painter, QPoint from, QPoint to, QColor pen);

// The stock colours.
inline QColor LightGrey() {
    return QColor(192, 192, 192);
}

}  // namespace ui
