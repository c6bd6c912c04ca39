#include "services/screen.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>

namespace services {

namespace {

std::optional<QSize>& Override() {
    static std::optional<QSize> size;
    return size;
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
        return *Override();
    }
    if (auto size = SizeFromEnvironment()) {
        return *size;
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->size() : QSize(0, 0);
}

void SetScreenSizeOverride(std::optional<QSize> size) {
    Override() = size;
}

}  // namespace services
