// Build tool: the program's 32 x 32 icon at the sizes a desktop's icon theme asks for.
// Usage: quintl_icon_sizes ICON.png OUTDIR NAME SIZE...; writes OUTDIR/SIZExSIZE/apps/NAME.png
// and the scalable OUTDIR/scalable/apps/NAME.svg, the drawing's pixels as squares, sharp at
// any size.
#include <cstdio>
#include <cstdlib>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>

namespace {

// One rectangle per run of equal pixels in a row; fully transparent pixels are left out.
QByteArray Svg(const QImage& image) {
    QByteArray svg = QStringLiteral(
                         "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" "
                         "height=\"%2\" viewBox=\"0 0 %1 %2\" "
                         "shape-rendering=\"crispEdges\">\n")
                         .arg(image.width())
                         .arg(image.height())
                         .toUtf8();
    // Rows are never merged, so each rectangle is one pixel high. A run of three equal pixels from
    // x = 4 ends at 7 and gives x="4" width="3".
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width();) {
            const QRgb pixel = image.pixel(x, y);
            int end = x + 1;
            // The comparison takes in alpha, so a run also ends where only the opacity changes,
            // and one fill and one opacity hold for the whole rectangle.
            while (end < image.width() && image.pixel(end, y) == pixel) {
                ++end;
            }
            if (qAlpha(pixel) != 0) {
                // The mask drops the alpha byte and the colour is padded to six hex digits:
                // 0xFF0000FF becomes #0000ff. Opacity is written apart and only when partial:
                // alpha 128 gives 0.502.
                svg += QStringLiteral(
                           "<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"1\" "
                           "fill=\"#%4\"%5/>\n")
                           .arg(x)
                           .arg(y)
                           .arg(end - x)
                           .arg(pixel & 0xFFFFFFu, 6, 16, QLatin1Char('0'))
                           .arg(qAlpha(pixel) == 255 ? QString()
                                                     : QStringLiteral(" fill-opacity=\"%1\"")
                                                           .arg(qAlpha(pixel) / 255.0, 0, 'f', 3))
                           .toUtf8();
            }
            x = end;
        }
    }
    return svg + "</svg>\n";
}

}  // namespace

// Exit status 2 means wrong arguments, 1 a file that could not be read or written. The first
// failure ends the run, and icons already written stay.
int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: %s ICON.png OUTDIR NAME SIZE...\n", argv[0]);
        return 2;
    }
    const QImage icon(QString::fromLocal8Bit(argv[1]));
    if (icon.isNull()) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 1;
    }
    // One format with plain, unmultiplied alpha, whatever the PNG stores, serves both the SVG and
    // the scaling.
    const QImage source = icon.convertToFormat(QImage::Format_ARGB32);
    const QString scalable =
        QStringLiteral("%1/scalable/apps").arg(QString::fromLocal8Bit(argv[2]));
    QFile svg(QStringLiteral("%1/%2.svg").arg(scalable, QString::fromLocal8Bit(argv[3])));
    // The order matters: opening a file does not create its directory, and the flush brings out an
    // error in the buffered bytes while it can still be reported.
    if (!QDir().mkpath(scalable) || !svg.open(QIODevice::WriteOnly) || svg.write(Svg(source)) < 0 ||
        !svg.flush()) {
        std::fprintf(stderr, "%s: cannot write the scalable icon\n", argv[0]);
        return 1;
    }
    for (int i = 4; i < argc; ++i) {
        // Text that does not start with a number gives 0 and is refused below.
        const int size = std::atoi(argv[i]);
        if (size <= 0) {
            std::fprintf(stderr, "%s: bad size %s\n", argv[0], argv[i]);
            return 2;
        }
        // Whole multiples keep the drawing's pixels sharp; other sizes are smoothed.
        const bool whole = size % source.width() == 0;
        // With a 32-pixel source, 64 leaves no remainder and each pixel becomes a 2 x 2 block; 48
        // and 16 leave 16 and are smoothed.
        const QImage scaled =
            source.scaled(size, size, Qt::IgnoreAspectRatio,
                          whole ? Qt::FastTransformation : Qt::SmoothTransformation);
        const QString dir =
            QStringLiteral("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[2])).arg(size);
        if (!QDir().mkpath(dir) ||
            !scaled.save(QStringLiteral("%1/%2.png").arg(dir, QString::fromLocal8Bit(argv[3])),
                         "PNG")) {
            std::fprintf(stderr, "%s: cannot write the %d px icon\n", argv[0], size);
            return 1;
        }
    }
    return 0;
}
