/*
 * Checks the scripted answers that take the user's place when a dialog is modal: a test queues
 * them on a ModalAnswers, a ui:: call opens its dialog, and the next answer in line ends it.
 * Running out of answers and leaving some unused both fail the test, and without a handler the
 * process dies.
 */
#include <QPushButton>

#include <gtest/gtest-spi.h>

#include "ui/lines_dialog.h"
#include "ui/message_dialog.h"
#include "ui/modal.h"
#include "ui_test_support.h"

namespace {

using ModalSeamTest = UiTest;

TEST_F(ModalSeamTest, AnUnansweredDialogFailsTheTestAndIsCancelled) {
    int result = 0;
    EXPECT_NONFATAL_FAILURE(
        {
            ModalAnswers answers;
            result = ui::AskYesNo(nullptr, ui::ASK_BACKUP_FAILED);
        },
        "no answer left");
    EXPECT_EQ(result, 2);
}

TEST_F(ModalSeamTest, LeftoverAnswersFailTheTest) {
    // The object lives inside the braces because the failure is raised when it goes out of scope,
    // which must happen while failures are still being intercepted.
    EXPECT_NONFATAL_FAILURE(
        {
            ModalAnswers answers;
            answers.Answer(1);
        },
        "left unused");
}

TEST_F(ModalSeamTest, AnswersComeInOrderAndEveryDialogIsRecorded) {
    ModalAnswers answers;
    answers.Answer(2).Answer([](QDialog& d) {
        EXPECT_TRUE(d.isVisible());
        EXPECT_TRUE(d.isModal());
        return 1;
    });
    EXPECT_EQ(ui::ConfirmExit(nullptr), 2);
    EXPECT_EQ(ui::AskRetryCancel(nullptr, ui::ASK_DISK_RETRY), 1);
    ASSERT_EQ(answers.Shown().size(), 2u);
    EXPECT_EQ(answers.Shown()[0].className, "ui::LinesDialog");
    EXPECT_EQ(answers.Shown()[0].result, 2);
    EXPECT_EQ(answers.Shown()[1].className, "ui::MessageDialog");
    EXPECT_EQ(answers.Shown()[1].texts.at(1001), "Disk Access Error");
    EXPECT_EQ(answers.Shown()[1].result, 1);
    EXPECT_EQ(answers.Pending(), 0u);
}

TEST_F(ModalSeamTest, ADialogClosedByTheCallbackKeepsItsOwnResult) {
    ModalAnswers answers;
    answers.Answer([](QDialog& d) {
        qobject_cast<QPushButton*>(static_cast<ui::DialogBase&>(d).Control(2))->click();
        return 1;  // too late: the dialog is closed already
    });
    EXPECT_EQ(ui::AskYesNo(nullptr, ui::ASK_BACKUP_FAILED), 2);
}

TEST_F(ModalSeamTest, WithNobodyToAnswerTheProgramStopsInsteadOfWaiting) {
    // The threadsafe style starts the test program afresh for the dying child, instead of carrying
    // on in a bare fork of a process that may have threads running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            ui::SetModalHandler({});
            ui::ShowError(nullptr, ui::ERR_FORMAT);
        },
        "nobody to answer");
}

}  // namespace
