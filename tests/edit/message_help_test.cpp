// Every message the program can show has its topic in the program help, reached from the
// messages topic: a user who meets a message finds what it means and what to do.
#include <string>
#include <vector>

#include <QString>

#include <gtest/gtest.h>

#include "edit/edit_messages.h"
#include "help/help_document.h"
#include "support/gui/modal_answers.h"
#include "ui/message_dialog.h"
#include "ui/value_questions.h"

namespace {

std::string TopicText(const help::HelpTopic& topic) {
    std::string text;
    for (const help::HelpBlock& block : topic.blocks) {
        for (const help::HelpSpan& span : block.spans) {
            text += span.text;
        }
        text += '\n';
    }
    return text;
}

TEST(MessageHelpTest, EveryMessageHasATopicLinkedFromTheMessagesTopic) {
    ModalAnswers answers;
    std::vector<int> shown;
    for (int code = 1; code <= 10; ++code) {
        answers.Answer(1);
        ui::ShowError(nullptr, static_cast<ui::ErrorCode>(code));
    }
    answers.Answer(2);
    ui::AskYesNo(nullptr, ui::ASK_BACKUP_FAILED);
    answers.Answer(2);
    ui::AskRetryCancel(nullptr, ui::ASK_DISK_RETRY);
    for (int code = 20; code <= 24; ++code) {
        answers.Answer(1);
        edit::ShowEditError(nullptr, static_cast<edit::EditError>(code));
    }
    // The questions with names in them, named as their topics quote them.
    answers.Answer(2).Answer(2).Answer(2);
    ui::AskSaveChanged(nullptr, "KEY");
    ui::AskOverwrite(nullptr, "KEY", "", "");
    ui::AskRestoreRecovered(nullptr, "KEY", "FILE");

    const auto parsed = help::ReadHelpFile(QUINTL_SOURCE_DIR "/res/help/QUINTL.HLP");
    ASSERT_TRUE(parsed.document);
    const help::HelpDocument& doc = *parsed.document;
    const help::HelpTopic* messages = doc.FindTarget("messages");
    ASSERT_NE(messages, nullptr);
    std::vector<const help::HelpTopic*> linked;
    for (const help::HelpBlock& block : messages->blocks) {
        for (const help::HelpSpan& span : block.spans) {
            if (const help::HelpTopic* t =
                    span.target.empty() ? nullptr : doc.FindTarget(span.target)) {
                linked.push_back(t);
            }
        }
    }

    ASSERT_EQ(answers.Shown().size(), 20u);
    for (const ModalAnswers::Dialog& dialog : answers.Shown()) {
        const std::string title = dialog.texts.at(1001).toStdString();
        // The first sentence, as the help quotes it (with one blank after a full stop): up to
        // the first full stop with two blanks or the first line break, else the whole message.
        const QString message = dialog.texts.at(1002);
        qsizetype end = message.indexOf(QStringLiteral(".  "));
        end = end >= 0 ? end + 1 : message.indexOf(u'\n');
        const std::string sentence = message.left(end).toStdString();
        bool found = false;
        for (const help::HelpTopic* topic : linked) {
            found = found || (topic->title.rfind(title, 0) == 0 &&
                              TopicText(*topic).find(sentence) != std::string::npos);
        }
        EXPECT_TRUE(found) << title << ": " << sentence;
    }
}

}  // namespace
