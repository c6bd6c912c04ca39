// Build tool: the program's 32 x 32 icon at the sizes a desktop's icon theme asks for.
// Usage: quintl_icon_sizes ICON.png OUTDIR NAME SIZE...; writes OUTDIR/SIZExSIZE/apps/NAME.png.
#include <QDir>
#include <QImage>
#include <QString>
#include <cstdio>
#include <cstdlib>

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
    const QImage source = icon.convertToFormat(QImage::Format_ARGB32);
    for (int i = 4; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size <= 0) {
            std::fprintf(stderr, "%s: bad size %s\n", argv[0], argv[i]);
            return 2;
        }
        // Whole multiples keep the drawing's pixels sharp; other sizes are smoothed.
        const bool whole = size % source.width() == 0;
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
