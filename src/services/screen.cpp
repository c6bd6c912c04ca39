#include "services/screen.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>

namespace services {

namespace {

struct ScreenOverride {
    QSize size;
    double pixelRatio = 1.0;
};

std::optional<ScreenOverride>& Override() {
    static std::optional<ScreenOverride> screen;
    return screen;
}

std::optional<QSize> SizeFromEnvironment() {
    const QString text = qEnvironmentVariable("QUINTELL_SCREEN_SIZE");
    static const QRegularExpression form(QStringLiteral("^\\s*(-?\\d+)\\s*[xX]\\s*(-?\\d+)\\s*$"));
    const auto match = form.match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    return QSize(match.captured(1).toInt(), match.captured(2).toInt());
}

}  // namespace

QSize ScreenSize() {
    if (Override()) {
        return Override()->size;
    }
    if (auto size = SizeFromEnvironment()) {
        return *size;
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->size() : QSize(0, 0);
}

double ScreenPixelRatio() {
    if (Override()) {
        return Override()->pixelRatio;
    }
    if (SizeFromEnvironment()) {
        return 1.0;
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr && screen->devicePixelRatio() > 0 ? screen->devicePixelRatio() : 1.0;
}

void SetScreenSizeOverride(std::optional<QSize> size, double pixelRatio) {
    if (size) {
        Override() = ScreenOverride{*size, pixelRatio > 0 ? pixelRatio : 1.0};
    } else {
        Override().reset();
    }
}

bool ScreenFits(QSize screenSize, double pixelRatio, QSize windowSize) {
    // The minimum is the screen's own pixels (VGA); whether the window fits is a question of
    // the scaled units both sizes are given in. Comparing the scaled screen with 640 x 480
    // would refuse a 1280 x 800 screen at scale 2, where the window fits with room to spare.
    const double pixelsWide = screenSize.width() * pixelRatio;
    const double pixelsHigh = screenSize.height() * pixelRatio;
    return pixelsWide >= 640.0 && pixelsHigh >= 480.0 && screenSize.width() >= windowSize.width() &&
           screenSize.height() >= windowSize.height();
}

bool CanPlaceWindows() {
    return !QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

}  // namespace services
