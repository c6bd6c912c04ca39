/*
 * Turns dialog units into pixels: the font yields the base units, which then scale positions and
 * sizes.
 */
#include "ui/dialog_template.h"

#include <QFontMetrics>
#include <QStringList>

namespace ui {

QFont DialogFont() {
    // See the header for how this face and size were matched to the original.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setFamilies(QStringList() << QStringLiteral("Liberation Sans") << QStringLiteral("Arial")
                                   << QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(11);
    font.setWeight(QFont::Normal);
    return font;
}

QSize DialogBaseUnits(const QFont& font) {
    const QFontMetrics metrics(font);
    const int letters = metrics.horizontalAdvance(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
    // letters / 26 is twice the average width of the 52 letters, so adding one before halving
    // rounds to the nearest pixel: 312 gives 12, then 13 / 2 = 6.
    const int averageWidth = (letters / 26 + 1) / 2;
    return QSize(averageWidth, metrics.height());
}

QPoint DialogUnitsToPixels(QPoint du, QSize baseUnits) {
    // Multiplying first keeps the fraction: 11 units at width 6 give 66 / 4 = 16.
    return QPoint(du.x() * baseUnits.width() / 4, du.y() * baseUnits.height() / 8);
}

QSize DialogUnitsToPixels(QSize du, QSize baseUnits) {
    return QSize(du.width() * baseUnits.width() / 4, du.height() * baseUnits.height() / 8);
}

}  // namespace ui
