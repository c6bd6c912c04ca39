#pragma once

#include <functional>

#include <QString>

class QWidget;

// The help engine: one help window per help file, opened at a topic given by its context
// number. Help files are named by their DOS paths, as the program holds them; the program's
// own two are read where they are installed (profile::InstalledHelpFile).
namespace services {

constexpr unsigned HELP_CONTEXT = 1;   // data: the topic's context number
constexpr unsigned HELP_QUIT = 2;      // the caller no longer needs the file
constexpr unsigned HELP_CONTENTS = 3;  // data: unused, 0

// Runs one help command on a help file. False when the file cannot be shown (it is
// missing or not a help file; the user has been told) or the command is unknown.
bool WinHelp(QWidget* owner, const char* helpFile, unsigned command, unsigned long data);

// True when the help file can be found: ProgramHelpPath and IniHelpPath where the program's
// help is installed, any other name through the drives. Says nothing about its contents.
bool HelpFileExists(const char* helpFile);

// How the engine tells the user about a file it cannot show or a topic that does not
// exist. The default puts up a message box through ui::ExecModal; tests may install their
// own. Passing an empty function restores the default.
using HelpReporter = std::function<void(QWidget* owner, const QString& title, const QString& text)>;
void SetHelpReporter(HelpReporter reporter);

// Tells the user of a help problem through the installed reporter.
void ReportHelpProblem(QWidget* owner, const QString& text);

// The help window open for a help file (named by its DOS path), or null.
class HelpWindow;
HelpWindow* FindHelpWindow(const char* helpFile);

}  // namespace services
