#include "app/app.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <utility>
#include <vector>

#include <QApplication>
#include <QDialog>
#include <QMessageBox>

#include "app/command_line.h"
#include "app/main_window.h"
#include "app/when_no_dialog.h"
#include "platform/dos/system_info.h"
#include "platform/ini/profile.h"
#include "quintl/app_info.h"
#include "services/desktop_activation.h"
#include "services/single_instance.h"
#include "services/termination.h"
#include "ui/modal.h"

namespace app {

namespace {

void SetApplicationNames() {
    QApplication::setApplicationName(QStringLiteral("QUINTL"));
    QApplication::setApplicationVersion(QStringLiteral(QUINTL_VERSION));
    QApplication::setOrganizationName(QStringLiteral("INI Quintell"));
    QApplication::setOrganizationDomain(QStringLiteral("iniquintell.github.io"));
    // The desktop matches the window to its entry by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral(QUINTL_DESKTOP_ID));
}

// Qt's messages while the window system starts: held back, and on a fatal one (no display
// could be reached) replaced by one line of ours.
std::vector<std::pair<QtMsgType, QString>> g_startMessages;
QtMessageHandler g_previousHandler = nullptr;

void NoteStartMessage(QtMsgType type, const QMessageLogContext& /*context*/, const QString& text) {
    if (type != QtFatalMsg) {
        g_startMessages.emplace_back(type, text);
        return;
    }
    std::fputs(
        "quintl: no display found: run it in a desktop session, or name one with "
        "DISPLAY (X11), WAYLAND_DISPLAY (Wayland) or -display\n",
        stderr);
    std::fflush(stderr);
    std::_Exit(kExitNoDisplay);
}

// The window system, started with Qt's messages held back until it runs.
class FrameworkStart {
  public:
    FrameworkStart() { g_previousHandler = qInstallMessageHandler(NoteStartMessage); }
    ~FrameworkStart() {
        qInstallMessageHandler(g_previousHandler);
        for (const auto& [type, text] : g_startMessages) {
            qt_message_output(type, QMessageLogContext(), text);
        }
        g_startMessages.clear();
    }
};

}  // namespace

bool VersionAccepted(unsigned version) {
    const unsigned major = version & 0xFFu;
    const unsigned minor = (version >> 8) & 0xFFu;
    return major > 3 || (major == 3 && minor >= 1);
}

void ShowStopBox(const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok);
    ui::ExecModal(box);
}

int Run(int argc, char** argv) {
    platform::ini::IgnoreFileSizeSignal();  // a full disk fails a write instead of killing us
    // The window reads its file again on every choice: held and watched, a repeated read costs
    // no system call.
    platform::ini::EnableChangeWatch();
    // Read before the window system starts: --help and --version need no display.
    const CommandLine commandLine = ParseCommandLine(argc, argv);
    if (commandLine.exitCode) {
        return *commandLine.exitCode;
    }

    services::SingleInstance::SettleRuntimeDirectory();
    // Taken before the window system starts, which would otherwise complete it for a window
    // this copy never shows when it hands over.
    const QByteArray startupId = services::TakeStartupId();

    // The window system comes first: the message boxes need it. It sees only the options it
    // may take.
    std::vector<QByteArray> qtStorage = commandLine.qtArguments;
    for (std::size_t i = 1; i + 1 < qtStorage.size(); ++i) {
        if (qtStorage[i] == "-display") {
            qputenv("DISPLAY", qtStorage[i + 1]);  // the display the running copy compares
        }
    }
    std::vector<char*> qtArgv;
    qtArgv.reserve(qtStorage.size() + 1);
    for (QByteArray& argument : qtStorage) {
        qtArgv.push_back(argument.data());
    }
    qtArgv.push_back(nullptr);
    int qtArgc = static_cast<int>(qtStorage.size());
    std::optional<FrameworkStart> start(std::in_place);
    QApplication framework(qtArgc, qtArgv.data());
    start.reset();
    SetApplicationNames();

    if (!VersionAccepted(platform::dos::GetVersion())) {
        ShowStopBox(QStringLiteral("Windows Version Error"),
                    QStringLiteral("This program requires Microsoft Windows 3.1 or higher."));
        return 0;
    }

    services::SingleInstance instance(services::SingleInstance::DefaultServerName());
    const QByteArray display = services::DisplayIdentity();
    if (!instance.Listen()) {
        // Another copy runs: it opens the file and comes to the front, and this copy ends
        // even when it did not answer. One on another display cannot show it here.
        if (instance.HandOver(commandLine.file, display, startupId) ==
            services::HandOverResult::kOtherDisplay) {
            std::fprintf(stderr,
                         "quintl: a copy is running on another display; end it first, or use "
                         "another QUINTELL_PREFIX\n");
            return kExitOtherDisplay;
        }
        return 0;
    }
    instance.SetDisplay(display);

    MainWindow window;
    if (!window.ScreenAccepted()) {
        ShowStopBox(QStringLiteral("Video Mode Error"),
                    QStringLiteral("This program requires a minimum VGA (640x480) resolution."));
        return 0;
    }
    QObject::connect(&instance, &services::SingleInstance::activationRequested, &window,
                     [&window](const QByteArray& file, const QByteArray& handedId) {
                         services::PrepareStartupActivation(handedId);
                         window.RestoreAndRaise();
                         services::CompleteStartup(window, handedId);
                         if (!file.isEmpty()) {
                             WhenNoDialogIsUp(&window, [&window, file] {
                                 window.OpenNamedFile(file.toStdString());
                             });
                         }
                     });
    QObject::connect(&window, &MainWindow::quitRequested, &framework, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    services::TerminationWatch termination;
    QObject::connect(&termination, &services::TerminationWatch::terminationRequested, &window,
                     [&window] {
                         // The session will not wait for an answer: open dialogs are cancelled.
                         if (QWidget* modal = QApplication::activeModalWidget()) {
                             if (auto* dialog = qobject_cast<QDialog*>(modal)) {
                                 dialog->reject();
                             }
                         }
                         WhenNoDialogIsUp(&window, [&window] { window.EndWithoutAsking(); });
                     });

    window.SetupWindow();
    services::PrepareStartupActivation(startupId);
    window.show();
    services::CompleteStartup(window, startupId);
    window.OfferUnsavedValue();
    if (!commandLine.file.isEmpty()) {
        window.OpenNamedFile(commandLine.file.toStdString());
    }
    QApplication::exec();
    return 0;
}

}  // namespace app
