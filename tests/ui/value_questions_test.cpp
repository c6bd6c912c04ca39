// The questions about a typed value and a value changed on disk, as the user meets them: the
// program's own message dialog with its title line, text, picture and buttons, read as the other
// messages are read, with F1 opening the help at the question's own topic.
#include "ui/value_questions.h"

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QTest>

#include "support/case_name.h"
#include "ui/message_dialog.h"
#include "ui_test_support.h"

namespace {

struct QuestionCase {
    const char* what;
    std::function<ui::ValueAnswer(QWidget*)> ask;
    unsigned long helpTopic;
    const char* title;
    const char* text;
    std::map<int, QString> buttons;          // id -> text
    std::map<int, ui::ValueAnswer> answers;  // the button pressed -> the answer
    ui::ValueAnswer onEscape;
};

void PrintTo(const QuestionCase& c, std::ostream* os) {
    *os << c.what;
}

using ui::ValueAnswer;

const QuestionCase kQuestions[] = {
    {"unsaved value",
     [](QWidget* w) { return ui::AskSaveChanged(w, "shell"); },
     81,
     "Unsaved Value",
     "Save the changed value of shell?",
     {{1, "&YES"}, {3, "&NO"}, {2, "&CANCEL"}},
     {{1, ValueAnswer::Yes}, {3, ValueAnswer::No}, {2, ValueAnswer::Cancel}},
     ValueAnswer::Cancel},
    {"value changed on disk",
     [](QWidget* w) { return ui::AskOverwrite(w, "shell", "progman.exe", "other.exe"); },
     82,
     "Value Changed on Disk",
     "Another program changed the value of shell since it was read.\n\nAs read:  progman.exe\n"
     "Now in the file:  other.exe\n\nSave over it?",
     {{1, "&YES"}, {2, "&NO"}},
     {{1, ValueAnswer::Yes}, {2, ValueAnswer::No}},
     ValueAnswer::No},
    {"value kept at the session's end",
     [](QWidget* w) { return ui::AskRestoreRecovered(w, "shell", "C:\\WINDOWS\\SYSTEM.INI"); },
     84,
     "Unsaved Value",
     "A changed value of shell in C:\\WINDOWS\\SYSTEM.INI was not saved. Restore it?",
     {{1, "&YES"}, {2, "&NO"}},
     {{1, ValueAnswer::Yes}, {2, ValueAnswer::No}},
     ValueAnswer::No},
};

class ValueQuestionTest : public UiTest, public ::testing::WithParamInterface<QuestionCase> {
  protected:
    ~ValueQuestionTest() override { ui::SetDialogHelpHandler({}); }
};

QString Name(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
}

QAccessible::Role Role(QWidget* widget) {
    return QAccessible::queryAccessibleInterface(widget)->role();
}

// What a reader gets of the dialog, and of the error message beside it for comparison.
struct Seen {
    QString className, caption, title, text;
    unsigned long helpTopic = 0;
    std::map<int, QString> buttons;
    QAccessible::Role role = QAccessible::NoRole;
    QString name;
    std::vector<std::pair<QAccessible::Role, QString>> lines;  // 1001, 1002: role and name
    QString picture;                                           // the icon's accessible name
    bool fits = false;                                         // the text fits its field
};

Seen Look(QDialog& dialog) {
    Seen seen;
    seen.className = QString::fromLatin1(dialog.metaObject()->className());
    seen.caption = dialog.windowTitle();
    seen.role = Role(&dialog);
    seen.name = Name(&dialog);
    auto* message = qobject_cast<ui::MessageDialog*>(&dialog);
    if (message == nullptr) {
        return seen;
    }
    seen.helpTopic = message->HelpTopic();
    seen.title = message->ControlText(1001);
    seen.text = message->ControlText(1002);
    for (const auto& [id, control] : message->Controls()) {
        if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            seen.buttons[id] = button->text();
        }
    }
    for (const int id : {1001, 1002}) {
        seen.lines.emplace_back(Role(message->Control(id)), Name(message->Control(id)));
    }
    for (QLabel* label : message->findChildren<QLabel*>()) {
        if (!label->pixmap().isNull()) {
            seen.picture = Name(label);
        }
    }
    auto* field = qobject_cast<QLabel*>(message->Control(1002));
    const QRect needed = field->fontMetrics().boundingRect(
        QRect(0, 0, field->width(), 10000), Qt::AlignLeft | Qt::TextWordWrap, field->text());
    seen.fits = needed.width() <= field->width() && needed.height() <= field->height();
    return seen;
}

TEST_P(ValueQuestionTest, IsTheProgramsMessageDialogWithItsTitleTextButtonsAndTopic) {
    const QuestionCase& c = GetParam();
    Seen seen;
    ModalAnswers answers;
    answers.Answer([&seen](QDialog& d) {
        seen = Look(d);
        return 2;
    });
    c.ask(nullptr);
    EXPECT_EQ(seen.className, "ui::MessageDialog");
    EXPECT_EQ(seen.caption, "INI Quintell");
    EXPECT_EQ(seen.title, QString::fromLatin1(c.title));
    EXPECT_EQ(seen.text, QString::fromLatin1(c.text));
    EXPECT_TRUE(seen.fits);
    EXPECT_EQ(seen.helpTopic, c.helpTopic);
    EXPECT_EQ(seen.buttons, c.buttons);

    // Read as every other message is: an alert, whose every line a reader speaks as it opens
    // (of a plain dialog it skips lines of fewer than three words, as "Unsaved Value"), with the
    // same roles and names as the numbered question's.
    EXPECT_EQ(seen.role, QAccessible::AlertMessage);
    Seen other;
    answers.Answer([&other](QDialog& d) {
        other = Look(d);
        return 2;
    });
    ui::AskYesNo(nullptr, ui::ASK_BACKUP_FAILED);
    EXPECT_EQ(seen.role, other.role);
    EXPECT_EQ(seen.name, other.name);
    EXPECT_EQ(seen.picture, other.picture);
    EXPECT_FALSE(seen.picture.isEmpty());
    ASSERT_EQ(seen.lines.size(), 2u);
    EXPECT_EQ(seen.lines[0], std::make_pair(other.lines[0].first, QString::fromLatin1(c.title)));
    EXPECT_EQ(seen.lines[1], std::make_pair(other.lines[1].first, QString::fromLatin1(c.text)));
}

TEST_P(ValueQuestionTest, EachButtonAndEscapeGiveTheirAnswer) {
    const QuestionCase& c = GetParam();
    for (const auto& [id, answer] : c.answers) {
        ModalAnswers answers;
        answers.Answer([id = id](QDialog& d) {
            auto* message = qobject_cast<ui::MessageDialog*>(&d);
            EXPECT_NE(message, nullptr);
            if (message != nullptr) {
                qobject_cast<QAbstractButton*>(message->Control(id))->click();
            }
            return 0;
        });
        EXPECT_EQ(c.ask(nullptr), answer) << id;
    }
    ModalAnswers answers;
    answers.Answer([](QDialog& d) {
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused != nullptr ? focused : &d, Qt::Key_Escape);
        EXPECT_FALSE(d.isVisible());
        return 0;
    });
    EXPECT_EQ(c.ask(nullptr), c.onEscape);
}

TEST_P(ValueQuestionTest, F1OpensTheHelpAtItsTopicAndTheQuestionWaits) {
    const QuestionCase& c = GetParam();
    std::vector<unsigned long> asked;
    ui::SetDialogHelpHandler([&asked](QWidget&, unsigned long topic) { asked.push_back(topic); });
    ModalAnswers answers;
    bool stillUp = false;
    answers.Answer([&stillUp](QDialog& d) {
        QWidget* focused = d.focusWidget();
        QTest::keyClick(focused != nullptr ? focused : &d, Qt::Key_F1);
        stillUp = d.isVisible();
        return 1;
    });
    EXPECT_EQ(c.ask(nullptr), ValueAnswer::Yes);
    EXPECT_EQ(asked, std::vector<unsigned long>{c.helpTopic});
    EXPECT_TRUE(stillUp);
}

INSTANTIATE_TEST_SUITE_P(Questions, ValueQuestionTest, ::testing::ValuesIn(kQuestions),
                         NameFromWhat());

// Names, values and paths as long as a line may be are shown by their start, so that the
// question itself stays whole within the message's 255 characters, and one wider than the
// field, which would not wrap, is cut to fit it.
TEST(ValueQuestionTextTest, LongNamesValuesAndPathsAreShownByTheirStart) {
    const std::string key(300, 'l');
    const std::string value(70000, 'l');
    const std::string path = "C:\\" + std::string(200, 'l') + "\\SYSTEM.INI";
    const std::string overwrite = ui::OverwriteText(key, value, value);
    EXPECT_EQ(overwrite, "Another program changed the value of " + std::string(40, 'l') +
                             "... since it was read.\n\nAs read:  " + std::string(50, 'l') +
                             "...\nNow in the file:  " + std::string(50, 'l') +
                             "...\n\nSave over it?");
    EXPECT_EQ(ui::SaveChangedText(key),
              "Save the changed value of " + std::string(40, 'l') + "...?");
    EXPECT_EQ(ui::RestoreRecoveredText(key, path), "A changed value of " + std::string(40, 'l') +
                                                       "... in " + path.substr(0, 80) +
                                                       "... was not saved. Restore it?");
    // Cut before a whole character, never inside one.
    std::string wide;
    for (int i = 0; i < 30; ++i) {
        wide += "\xC3\xA9";  // e acute
    }
    EXPECT_EQ(ui::SaveChangedText(wide),
              "Save the changed value of " + wide.substr(0, 40) + "...?");
    EXPECT_EQ(ui::SaveChangedText(std::string(40, 'l')),
              "Save the changed value of " + std::string(40, 'l') + "?");

    std::vector<std::pair<std::string, QString>> shown;
    ModalAnswers answers;
    for (int i = 0; i < 3; ++i) {
        answers.Answer([&shown](QDialog& d) {
            const Seen seen = Look(d);
            shown.emplace_back(seen.title.toStdString(), seen.text);
            EXPECT_TRUE(seen.fits) << seen.text.toStdString();
            return 2;
        });
    }
    // Letters as wide as they come, and words that break only where they must.
    const std::string wideKey(300, 'W');
    const std::string words = [] {
        std::string text;
        while (text.size() < 300) {
            text += "MMMM WWW ";
        }
        return text;
    }();
    ui::AskSaveChanged(nullptr, wideKey);
    ui::AskOverwrite(nullptr, wideKey, words, std::string(300, 'M'));
    ui::AskRestoreRecovered(nullptr, wideKey, "C:\\" + std::string(200, 'W') + "\\X.INI");
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_TRUE(shown[1].second.endsWith(QStringLiteral("Save over it?")));
    for (const auto& [title, text] : shown) {
        EXPECT_LE(text.toUtf8().size(), 255) << title;
    }
}

}  // namespace
