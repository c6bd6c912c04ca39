#include "app/app.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <cstdio>

#include "app/main_window.h"
#include "platform/dos/system_info.h"
#include "platform/ini/profile.h"
#include "services/single_instance.h"

namespace app {

bool VersionAccepted(unsigned version) {
    const unsigned major = version & 0xFFu;
    const unsigned minor = (version >> 8) & 0xFFu;
    return major > 3 || (major == 3 && minor >= 1);
}

void ShowStopBox(const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok);
    if (!qEnvironmentVariableIsEmpty("QUINTELL_AUTO_ANSWER")) {
        std::fprintf(stderr, "%s: %s\n", title.toLocal8Bit().constData(),
                     text.toLocal8Bit().constData());
        QTimer::singleShot(0, &box, [&box] { box.button(QMessageBox::Ok)->click(); });
    }
    box.exec();
}

int Run(int argc, char** argv) {
    platform::ini::IgnoreFileSizeSignal();  // a full disk fails a write instead of killing us
    // The window system comes first: the message boxes need it. The command line is not read.
    QApplication framework(argc, argv);

    if (!VersionAccepted(platform::dos::GetVersion())) {
        ShowStopBox(QStringLiteral("Windows Version Error"),
                    QStringLiteral("This program requires Microsoft Windows 3.1 or higher."));
        return 0;
    }

    QApplication::setApplicationName(QStringLiteral("QUINTL"));

    services::SingleInstance instance(services::SingleInstance::DefaultServerName());
    if (!instance.Listen()) {
        // Another copy runs: it comes to the front, and this copy ends even when it did not
        // answer.
        instance.HandOver();
        return 0;
    }

    MainWindow window;
    if (!window.ScreenAccepted()) {
        ShowStopBox(QStringLiteral("Video Mode Error"),
                    QStringLiteral("This program requires a minimum VGA (640x480) resolution."));
        return 0;
    }
    QObject::connect(&instance, &services::SingleInstance::activationRequested, &window,
                     &MainWindow::RestoreAndRaise);
    QObject::connect(&window, &MainWindow::quitRequested, &framework, &QCoreApplication::quit,
                     Qt::QueuedConnection);

    window.SetupWindow();
    window.show();
    QApplication::exec();
    return 0;
}

}  // namespace app
