#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <QProcess>
#include <QString>
#include <QStringList>

// The real program in a process of its own, on the offscreen platform and the test's prefix
// (QUINTELL_PREFIX as the test process has it), built as the tests' quintl_answering
// (tools/answering_program.cpp): the program's own start-up whose start-up boxes and dialogs
// answer themselves and report on standard error.
class ProgramProcess {
  public:
    // How to start it: ProgramProcess({.. }) reads as
    //   ProgramProcess program(ProgramProcess::Options().Args({"--help"}).Unset("DISPLAY"));
    struct Options {
        QStringList arguments;
        std::vector<std::pair<QString, QString>> environment;
        QStringList unset;         // variables removed from the environment
        QString workingDirectory;  // empty: the test's
        bool shipped = false;      // the program users run (build/src/quintl) instead

        Options& Args(QStringList list) {
            arguments = std::move(list);
            return *this;
        }
        Options& Set(const QString& name, const QString& value) {
            environment.emplace_back(name, value);
            return *this;
        }
        Options& Unset(const QString& name) {
            unset << name;
            return *this;
        }
        Options& In(const QString& directory) {
            workingDirectory = directory;
            return *this;
        }
        Options& Shipped() {
            shipped = true;
            return *this;
        }
    };

    static constexpr int kDeadlineMs = 30000;  // a bound for a hung program, not a speed check

    ProgramProcess();
    explicit ProgramProcess(const Options& options);
    ~ProgramProcess();  // kills a program still running
    ProgramProcess(const ProgramProcess&) = delete;
    ProgramProcess& operator=(const ProgramProcess&) = delete;

    // Waits for the end while the test's own event loop keeps running.
    bool Finished();
    bool Running() const { return process_.state() == QProcess::Running; }
    qint64 Pid() const { return process_.processId(); }
    // SIGKILL: nothing of the program's own clean-up runs.
    void Kill();
    // SIGTERM, as a session's end sends it, then waits for the end.
    bool Terminate();
    int ExitCode() const { return process_.exitCode(); }
    bool NormalExit() const { return process_.exitStatus() == QProcess::NormalExit; }
    // Everything written so far (read cumulatively).
    std::string Output();
    std::string Errors();
    // Waits until standard error holds `text`, or the program ended.
    bool ErrorsShow(const std::string& text);

  private:
    QProcess process_;
    std::string output_;
    std::string errors_;
};

// True once `path` exists, waiting while `program` runs.
bool AppearsWithin(const std::filesystem::path& path, ProgramProcess& program);
