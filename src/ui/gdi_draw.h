#pragma once

#include <optional>

#include <QColor>
#include <QPoint>
#include <QRect>

class QPainter;

namespace ui {

// Drawing with the pixel rules of the original platform: rectangles are given as left, top,
// right, bottom with right and bottom exclusive; a line does not draw its end point; nothing is
// antialiased. Every shape is made of filled pixel rows, so no pen geometry can move a pixel.

struct GdiRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool IsEmpty() const { return right <= left || bottom <= top; }
    static GdiRect FromQRect(const QRect& r) {
        return {r.left(), r.top(), r.right() + 1, r.bottom() + 1};
    }
    QRect ToQRect() const { return QRect(left, top, Width(), Height()); }
    friend bool operator==(const GdiRect&, const GdiRect&) = default;
};

// Fills the whole rectangle with `brush`, then outlines its border pixels with `pen`; either
// may be left out (no fill, no outline).
void GdiRectangle(QPainter& painter, const GdiRect& rect, std::optional<QColor> pen,
                  std::optional<QColor> brush);

// A horizontal or vertical line from `from` towards `to`, leaving out `to` itself.
void GdiLine(QPainter& painter, QPoint from, QPoint to, QColor pen);

// The stock colours.
inline const QColor kWhite{255, 255, 255};
inline const QColor kBlack{0, 0, 0};
inline const QColor kLightGrey{192, 192, 192};

}  // namespace ui
