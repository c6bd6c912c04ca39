#pragma once

#include <deque>
#include <functional>
#include <map>
#include <vector>

#include <QString>

class QDialog;

// Answers the program's modal dialogs in a test, in the order they come up, and records every
// dialog shown. A dialog that comes up with no answer left fails the test (and is closed with
// 2); answers left over when the object dies fail it too.
//
//   ModalAnswers answers;
//   answers.Answer(1);                                   // press the button with id 1
//   answers.Answer([](QDialog& d) { ...; return 2; });   // look at or fill the dialog first
//   window.Dispatch(app::ids::IDB_SAVE);
//   EXPECT_EQ(answers.Shown()[0].title, "INI Quintell Confirmation");
class ModalAnswers {
  public:
    struct Dialog {
        QString className;             // e.g. "ui::LinesDialog"
        QString title;                 // window caption
        std::map<int, QString> texts;  // shown text of every control with an id (lines,
                                       // edits, buttons), as the dialog showed it when it came up
        int result = 0;                // what the dialog answered
    };
    // Runs with the dialog set up and shown; may type into it (QTest) or close it itself. Its
    // return value is the button to press when the dialog is still open afterwards.
    using Callback = std::function<int(QDialog&)>;

    ModalAnswers();
    ~ModalAnswers();
    ModalAnswers(const ModalAnswers&) = delete;
    ModalAnswers& operator=(const ModalAnswers&) = delete;

    ModalAnswers& Answer(int buttonId);
    ModalAnswers& Answer(Callback callback);

    const std::vector<Dialog>& Shown() const { return shown_; }
    std::size_t Pending() const { return queue_.size(); }

  private:
    int Run(QDialog& dialog);

    std::deque<Callback> queue_;
    std::vector<Dialog> shown_;
};
