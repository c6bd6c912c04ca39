/*
 * Starts a program as a child process with an adjusted environment and lets a test wait for its
 * end, its error text or a file. Most waits run through QTest::qWaitFor, which keeps events going
 * so that QProcess notices output and exit. Waits are bounded by kDeadlineMs, so a hung child
 * gives a failed check instead of blocking the test.
 */
#include "support/gui/program_process.h"

#include <signal.h>

#include <QProcessEnvironment>
#include <QTest>

#include <gtest/gtest.h>

ProgramProcess::ProgramProcess() : ProgramProcess(Options{}) {}

ProgramProcess::ProgramProcess(const Options& options) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // These come after the default, so a test can replace the platform too; removals come last, so
    // a name both set and unset ends up unset.
    for (const auto& [name, value] : options.environment) {
        environment.insert(name, value);
    }
    for (const QString& name : options.unset) {
        environment.remove(name);
    }
    process_.setProcessEnvironment(environment);
    if (!options.workingDirectory.isEmpty()) {
        process_.setWorkingDirectory(options.workingDirectory);
    }
    const QString program = options.shipped ? QStringLiteral(QUINTL_BINARY_DIR "/src/quintl")
                                            : QStringLiteral(QUINTL_ANSWERING_PROGRAM);
    process_.start(program, options.arguments);
    EXPECT_TRUE(process_.waitForStarted(kDeadlineMs)) << program.toStdString();
}

ProgramProcess::~ProgramProcess() {
    if (process_.state() != QProcess::NotRunning) {
        process_.kill();
        process_.waitForFinished(kDeadlineMs);
    }
}

bool ProgramProcess::Finished() {
    return QTest::qWaitFor([this] { return process_.state() == QProcess::NotRunning; },
                           kDeadlineMs);
}

void ProgramProcess::Kill() {
    process_.kill();
    process_.waitForFinished(kDeadlineMs);
}

bool ProgramProcess::Terminate() {
    // processId() is 0 once the process has ended, and kill(0, ...) would signal the test's own
    // process group.
    if (process_.state() == QProcess::Running) {
        ::kill(static_cast<pid_t>(process_.processId()), SIGTERM);
    }
    return Finished();
}

std::string ProgramProcess::Output() {
    // Reading drains QProcess's buffer, so the text is gathered in output_ and each call returns
    // everything since the start.
    output_ += process_.readAllStandardOutput().toStdString();
    return output_;
}

std::string ProgramProcess::Errors() {
    errors_ += process_.readAllStandardError().toStdString();
    return errors_;
}

bool ProgramProcess::ErrorsShow(const std::string& text) {
    // The wait also stops when the program ends, so the text is looked for once more to tell the
    // two outcomes apart.
    return QTest::qWaitFor([&] { return Errors().find(text) != std::string::npos || !Running(); },
                           kDeadlineMs) &&
           Errors().find(text) != std::string::npos;
}

bool AppearsWithin(const std::filesystem::path& path, ProgramProcess& program) {
    (void)QTest::qWaitFor([&] { return std::filesystem::exists(path) || !program.Running(); },
                          ProgramProcess::kDeadlineMs);
    // Asked again after the wait, so a file made just before the program ended still counts.
    return std::filesystem::exists(path);
}
