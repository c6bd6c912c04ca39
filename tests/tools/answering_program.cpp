// The program as the tests of the real program run it in a process of their own
// (support/gui/program_process.h): the program's own start-up (app::Run), with every dialog,
// the start-up stop boxes included, answered as soon as it comes up and its title and texts
// written to standard error as one line ("Title: text ..."). Dialogs are answered "no" or
// "cancel"; one whose caption or title line QUINTELL_AUTO_YES names is answered "yes". Built for
// the tests only: the program users run has no such answers.
#include <cstdio>

#include <QDialog>
#include <QLabel>
#include <QString>

#include "app/app.h"
#include "ui/modal.h"

int main(int argc, char** argv) {
    ui::SetModalHandler([](QDialog& dialog) {
        dialog.show();  // fills in its texts
        // QUINTELL_AUTO_YES names either the caption or the title line of a message.
        const QString yes = qEnvironmentVariable("QUINTELL_AUTO_YES");
        bool answerYes = !yes.isEmpty() && dialog.windowTitle() == yes;
        QString text = dialog.windowTitle() + QStringLiteral(":");
        for (const QLabel* label : dialog.findChildren<QLabel*>()) {
            if (!label->text().isEmpty()) {
                text += u' ' + label->text();
                answerYes = answerYes || (!yes.isEmpty() && label->text() == yes);
            }
        }
        std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
        std::fflush(stderr);
        dialog.hide();
        return answerYes ? 1 : 2;
    });
    return app::Run(argc, argv);
}
