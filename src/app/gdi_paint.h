#pragma once

#include <QColor>

class QPainter;

// A rectangle as the drawing functions take it: (left, top, right, bottom), right and
// bottom exclusive.
struct GdiRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    friend bool operator==(const GdiRect&, const GdiRect&) = default;
};

// Drawing that covers exactly the pixels the old drawing functions covered: every shape is
// made of filled pixel rows, so no pen geometry or antialiasing can move a pixel.
namespace gdi {

// Fills the inside with `fill` (none: no fill) and outlines the pixels from left to right - 1
// and top to bottom - 1 with `pen` (none: no outline).
void Rectangle(QPainter& dc, const GdiRect& r, const QColor* fill, const QColor* pen);

// MoveTo(x0, y0) then LineTo(x1, y1) for a horizontal or vertical line: the end point is not
// drawn.
void Line(QPainter& dc, int x0, int y0, int x1, int y1, const QColor& pen);

inline const QColor kWhite{255, 255, 255};
inline const QColor kBlack{0, 0, 0};
inline const QColor kLightGrey{192, 192, 192};

}  // namespace gdi
