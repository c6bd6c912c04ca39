/*
 * Turns a DOS help file name and a command into a help window, reusing the one already open for
 * that file. WinHelp resolves the name and looks for a match; when none is open, Open parses the
 * file and records a new window in a list that lasts as long as the process. The list holds
 * guarded pointers, so a window the user closes drops out at the next lookup. Contents and context
 * requests choose the page first and then bring the window forward. Problems go through one
 * replaceable reporter, with a message box as the fallback.
 */
#include "services/help_engine.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include <QMessageBox>
#include <QPointer>

#include "help/help_document.h"
#include "platform/dos/dos_path.h"
#include "profile/support_paths.h"
#include "services/help_window.h"
#include "ui/modal.h"

namespace services {
namespace {

// One help file the engine has open, known by the DOS path it was asked for and by the
// host file it resolved to, so that either spelling finds its window again.
struct OpenHelpFile {
    std::string dosPath;  // uppercase
    std::filesystem::path hostPath;
    // Turns null by itself when the window is destroyed; the list does not own the window.
    QPointer<HelpWindow> window;
};

std::vector<OpenHelpFile>& OpenFiles() {
    static std::vector<OpenHelpFile> files;
    return files;
}

HelpReporter& Reporter() {
    static HelpReporter reporter;
    return reporter;
}

// Folds ASCII letters only, whatever the locale: "c:\a.hlp" and "C:\A.HLP" compare equal, while
// bytes above 127 stay as they are.
std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return out;
}

// Gives one key to different routes to a file, symbolic links included. The weak form also accepts
// a path whose last parts do not exist. On an error the path is only tidied as text, so callers
// get a usable key either way.
std::filesystem::path HostKey(const std::filesystem::path& host) {
    std::error_code ec;
    auto canonical = std::filesystem::weakly_canonical(host, ec);
    return ec ? host.lexically_normal() : canonical;
}

void ForgetClosedWindows() {
    auto& files = OpenFiles();
    std::erase_if(files, [](const OpenHelpFile& f) { return f.window.isNull(); });
}

// The result points into the vector, so it is good only until the next Find or push_back. Closed
// windows are dropped first, so an entry returned here has a live window. Without a host path only
// the DOS name can match.
OpenHelpFile* Find(const std::string& dosPath, const std::optional<std::filesystem::path>& host) {
    ForgetClosedWindows();
    for (OpenHelpFile& file : OpenFiles()) {
        if (file.dosPath == dosPath || (host && file.hostPath == *host)) {
            return &file;
        }
    }
    return nullptr;
}

// The program's own help files are read where they are installed; any other help file is
// found through the drives.
std::optional<std::filesystem::path> Resolve(const char* helpFile) {
    if (const auto installed = profile::InstalledHelpFile(helpFile)) {
        return HostKey(*installed);
    }
    const auto host = platform::dos::DosToHostPath(helpFile);
    if (!host) {
        return std::nullopt;
    }
    return HostKey(*host);
}

void DefaultReport(QWidget* owner, const QString& title, const QString& text) {
    QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, owner);
    ui::ExecModal(box);
}

// Returns the window without showing it: the caller picks the page and then calls Present. Null
// means that the user has already been told why.
HelpWindow* Open(QWidget* owner, const char* helpFile) {
    const std::string dosPath = Upper(helpFile);
    const auto host = Resolve(helpFile);
    // An open window is returned as it is; its file is not read again, even if it has changed or
    // gone since.
    if (OpenHelpFile* open = Find(dosPath, host)) {
        return open->window;
    }
    const QString shownName = QString::fromLocal8Bit(helpFile);
    const QString notFound = shownName.isEmpty()
                                 ? QObject::tr("Cannot find the help file.")
                                 : QObject::tr("Cannot find the help file %1.").arg(shownName);
    if (!host) {
        ReportHelpProblem(owner, notFound);
        return nullptr;
    }
    help::HelpParseResult parsed = help::ReadHelpFile(*host);
    // Absence is checked first, because a missing file cannot be read either and has the plainer
    // message. An error line of 0 means there is no line to name, so that message leaves it out.
    if (!parsed.document) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(*host, ec)) {
            ReportHelpProblem(owner, notFound);
        } else if (parsed.unreadable) {
            ReportHelpProblem(owner,
                              QObject::tr("The help file %1 cannot be read.").arg(shownName));
        } else if (parsed.errorLine == 0) {
            ReportHelpProblem(owner, QObject::tr("%1 is not a valid help file (%2).")
                                         .arg(shownName, QString::fromStdString(parsed.error)));
        } else {
            ReportHelpProblem(owner, QObject::tr("%1 is not a valid help file (line %2: %3).")
                                         .arg(shownName)
                                         .arg(parsed.errorLine)
                                         .arg(QString::fromStdString(parsed.error)));
        }
        return nullptr;
    }
    auto* window = new HelpWindow(std::move(*parsed.document), owner);
    OpenFiles().push_back({dosPath, *host, window});
    return window;
}

// A help window the user minimised comes back when help is asked for again.
void Present(HelpWindow* window) {
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}

}  // namespace

bool WinHelp(QWidget* owner, const char* helpFile, unsigned command, unsigned long data) {
    if (!helpFile) {
        return false;
    }
    switch (command) {
        case HELP_QUIT: {
            const std::string dosPath = Upper(helpFile);
            const auto host = Resolve(helpFile);
            // The DOS name and the host path may match different entries, so the search repeats.
            // Each pointer is cleared before its window is deleted: the next Find then drops the
            // entry, which ends the loop, and nothing uses `open` after the delete.
            while (OpenHelpFile* open = Find(dosPath, host)) {
                QPointer<HelpWindow> window = open->window;
                open->window.clear();
                delete window.data();
            }
            ForgetClosedWindows();
            return true;
        }
        case HELP_CONTENTS: {
            HelpWindow* window = Open(owner, helpFile);
            if (!window) {
                return false;
            }
            window->ShowContents();
            Present(window);
            return true;
        }
        case HELP_CONTEXT: {
            HelpWindow* window = Open(owner, helpFile);
            if (!window) {
                return false;
            }
            const bool found = window->ShowContext(data);
            if (!found) {
                window->ShowContents();
            }
            Present(window);
            // The report waits until the window is up with its contents, since the window serves
            // as the message's owner. A missing topic still counts as success, because help is on
            // screen.
            if (!found) {
                ReportHelpProblem(
                    window, QObject::tr("The help topic %1 does not exist in %2. The contents are "
                                        "shown instead.")
                                .arg(data)
                                .arg(QString::fromLocal8Bit(helpFile)));
            }
            return true;
        }
        default:
            return false;
    }
}

void SetHelpReporter(HelpReporter reporter) {
    Reporter() = std::move(reporter);
}

void ReportHelpProblem(QWidget* owner, const QString& text) {
    const QString title = QObject::tr("Help");
    // An empty function, which is also the initial state, selects the message box.
    if (Reporter()) {
        Reporter()(owner, title, text);
    } else {
        DefaultReport(owner, title, text);
    }
}

bool HelpFileExists(const char* helpFile) {
    if (helpFile == nullptr || *helpFile == '\0') {
        return false;
    }
    const auto host = Resolve(helpFile);
    std::error_code ec;
    // With an error code the check gives false on a failure instead of throwing.
    return host && std::filesystem::is_regular_file(*host, ec);
}

HelpWindow* FindHelpWindow(const char* helpFile) {
    if (!helpFile) {
        return nullptr;
    }
    // Only looks the window up: a file that is not open is neither opened nor reported.
    OpenHelpFile* open = Find(Upper(helpFile), Resolve(helpFile));
    return open ? open->window.data() : nullptr;
}

}  // namespace services
