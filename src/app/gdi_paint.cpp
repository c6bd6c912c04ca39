/*
 * Turns boxes and axis-parallel lines into plain fillRect calls; an empty box, a zero-length line
 * or a slanted line draws nothing.
 */
#include "app/gdi_paint.h"

#include <QPainter>
#include <cstdlib>

namespace gdi {

void Rectangle(QPainter& dc, const GdiRect& r, const QColor* fill, const QColor* pen) {
    if (r.right <= r.left || r.bottom <= r.top) {
        return;
    }
    if (fill != nullptr) {
        dc.fillRect(r.left, r.top, r.Width(), r.Height(), *fill);
    }
    // Drawn after the fill, which covers the border pixels as well.
    if (pen != nullptr) {
        dc.fillRect(r.left, r.top, r.Width(), 1, *pen);
        dc.fillRect(r.left, r.bottom - 1, r.Width(), 1, *pen);
        dc.fillRect(r.left, r.top, 1, r.Height(), *pen);
        dc.fillRect(r.right - 1, r.top, 1, r.Height(), *pen);
    }
}

void Line(QPainter& dc, int x0, int y0, int x1, int y1, const QColor& pen) {
    if (x0 == x1 && y0 != y1) {
        // From y0 towards y1, y1 itself left out.
        const int top = y0 < y1 ? y0 : y1 + 1;
        // From y0 = 5 to y1 = 2, top is 3 and the height 3: rows 3 to 5.
        dc.fillRect(x0, top, 1, std::abs(y1 - y0), pen);
    } else if (y0 == y1 && x0 != x1) {
        const int left = x0 < x1 ? x0 : x1 + 1;
        dc.fillRect(left, y0, std::abs(x1 - x0), 1, pen);
    }
}

}  // namespace gdi
