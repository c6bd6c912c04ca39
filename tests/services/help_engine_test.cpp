/*
 * Drives the help engine through WinHelp with a small help file in a temporary prefix and examines
 * the HelpWindow that results. The engine keeps a window per help file between calls, so tests
 * look it up by path, and the fixture closes it at the end. A reporter set by the fixture collects
 * error messages in a vector, where tests count and read them. The last test needs no window: it
 * feeds a hand-built topic straight to the HTML renderer.
 */
#include "services/help_engine.h"

#include <memory>

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include "services/help_render.h"
#include "services/help_window.h"
#include "support/gui/modal_answers.h"
#include "support/temp_prefix.h"
#include "ui/dialog_base.h"
#include "ui/modal.h"

namespace {

using services::HELP_CONTENTS;
using services::HELP_CONTEXT;
using services::HELP_QUIT;
using services::WinHelp;

// The first topic links to the others in three ways: by name (fonts), by context number (42) and
// to a name that no topic has (gone). The word desktop stands in topics 42 and 43 but not in 10,
// which the search test relies on. The angle brackets in a title show whether it is escaped on
// display.
const char* const kHelpText =
    "@help Test Help\n"
    "@topic 10 contents Test Contents\n"
    "See {the fonts|fonts}, {the colours|42} or {nothing|gone}.\n"
    "@topic 42 colours Colours <and> Things\n"
    "Colours of the desktop.\n"
    "@topic 43 fonts Fonts\n"
    "Fonts, and the word desktop again.\n";

constexpr char kHelpFile[] = "C:\\HELP\\TEST.HLP";

class HelpEngineTest : public testing::Test {
  protected:
    // The reporter captures this, so it must not stay installed after the fixture is gone; the
    // destructor replaces it with an empty one.
    HelpEngineTest() {
        prefix_.WriteFile(prefix_.DriveC() / "HELP" / "TEST.HLP", kHelpText);
        services::SetHelpReporter(
            [this](QWidget*, const QString&, const QString& text) { reports_.push_back(text); });
    }
    // The window is closed first, while the reporter is still set and the prefix still exists,
    // since members are destroyed only after this body. Without the quit, a window could carry its
    // history into the next test.
    ~HelpEngineTest() override {
        WinHelp(nullptr, kHelpFile, HELP_QUIT, 0);
        services::SetHelpReporter({});
    }

    // Looks the window up anew at each call and gives null when none is open for the file.
    services::HelpWindow* Window() { return services::FindHelpWindow(kHelpFile); }
    // Finds a button by its Qt object name. The result is dereferenced unchecked, so the name must
    // exist in the window.
    static QPushButton& Button(services::HelpWindow& w, const char* name) {
        return *w.findChild<QPushButton*>(QString::fromLatin1(name));
    }

    TempPrefix prefix_;
    std::vector<QString> reports_;
};

TEST_F(HelpEngineTest, ContentsOpensAWindowAtTheFirstTopic) {
    ASSERT_TRUE(WinHelp(nullptr, kHelpFile, HELP_CONTENTS, 0));
    services::HelpWindow* window = Window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), "Test Help");
    ASSERT_NE(window->CurrentTopic(), nullptr);
    EXPECT_EQ(window->CurrentTopic()->context, 10u);
    EXPECT_EQ(window->CurrentTitle(), "Test Contents");
    EXPECT_TRUE(reports_.empty());
}

TEST_F(HelpEngineTest, ContextOpensItsTopicAndASecondRequestReusesTheWindow) {
    ASSERT_TRUE(WinHelp(nullptr, kHelpFile, HELP_CONTEXT, 42));
    QPointer<services::HelpWindow> first = Window();
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first->CurrentTitle(), "Colours <and> Things");
    EXPECT_TRUE(first->Browser().toPlainText().contains("Colours of the desktop."));

    // The same file under another spelling of its path; a window the user minimised comes
    // back.
    first->showMinimized();
    ASSERT_TRUE(WinHelp(nullptr, "c:\\help\\test.hlp", HELP_CONTEXT, 43));
    EXPECT_EQ(Window(), first.data());
    EXPECT_FALSE(first->isMinimized());
    EXPECT_EQ(first->CurrentTopic()->context, 43u);
    // The second request was added to the history of the same window, so one step back leads from
    // 43 to 42.
    first->Back();
    EXPECT_EQ(first->CurrentTopic()->context, 42u);
    EXPECT_TRUE(reports_.empty());
}

TEST_F(HelpEngineTest, AMissingContextIsReportedAndTheContentsShown) {
    // The call still succeeds, because a window does open: it falls back to topic 10 and leaves
    // one report.
    ASSERT_TRUE(WinHelp(nullptr, kHelpFile, HELP_CONTEXT, 999));
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_TRUE(reports_[0].contains("does not exist")) << reports_[0].toStdString();
    ASSERT_NE(Window(), nullptr);
    EXPECT_EQ(Window()->CurrentTopic()->context, 10u);
}

TEST_F(HelpEngineTest, QuitClosesTheWindowAndTheNextRequestOpensANewOne) {
    ASSERT_TRUE(WinHelp(nullptr, kHelpFile, HELP_CONTENTS, 0));
    QPointer<services::HelpWindow> window = Window();
    ASSERT_TRUE(WinHelp(nullptr, kHelpFile, HELP_QUIT, 0));
    // The pointer is null with no event processing in between, so quitting deletes the window
    // before WinHelp returns.
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(Window(), nullptr);
    // Quitting a file that is not open, or does not exist, is harmless.
    EXPECT_TRUE(WinHelp(nullptr, kHelpFile, HELP_QUIT, 0));
    EXPECT_TRUE(WinHelp(nullptr, "C:\\NOWHERE\\NONE.HLP", HELP_QUIT, 0));
    ASSERT_TRUE(WinHelp(nullptr, kHelpFile, HELP_CONTEXT, 43));
    EXPECT_NE(Window(), nullptr);
    EXPECT_TRUE(reports_.empty());
}

TEST_F(HelpEngineTest, AWindowTheUserClosedIsOpenedAgain) {
    ASSERT_TRUE(WinHelp(nullptr, kHelpFile, HELP_CONTENTS, 0));
    QPointer<services::HelpWindow> window = Window();
    window->close();
    // Closing by the user only schedules the deletion. No event loop runs here, so the deferred
    // delete has to be delivered by hand before the pointer can turn null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    ASSERT_TRUE(WinHelp(nullptr, kHelpFile, HELP_CONTEXT, 42));
    ASSERT_NE(Window(), nullptr);
    EXPECT_TRUE(Window()->isVisible());
}

TEST_F(HelpEngineTest, AFileThatCannotBeShownIsReportedAndOpensNothing) {
    prefix_.WriteFile(prefix_.DriveC() / "HELP" / "BAD.HLP", "@help Bad\n@topic x y Z\n");
    prefix_.WriteFile(prefix_.DriveC() / "HELP" / "EMPTY.HLP", "");
    struct Case {
        const char* file;
        const char* says;
    };
    // The cases cover a missing file, directory and drive, an empty name, a file whose second line
    // has x where the context number belongs, an empty file, and a path that names a directory.
    const Case cases[] = {
        {"C:\\HELP\\NONE.HLP", "Cannot find the help file C:\\HELP\\NONE.HLP"},
        {"C:\\NODIR\\TEST.HLP", "Cannot find the help file C:\\NODIR\\TEST.HLP"},
        {"Q:\\TEST.HLP", "Cannot find"},
        {"", "Cannot find the help file."},
        {"C:\\HELP\\BAD.HLP", "not a valid help file (line 2"},
        {"C:\\HELP\\EMPTY.HLP", "is not a valid help file (not a help file"},
        {"C:\\HELP", "Cannot find"},
    };
    for (const Case& c : cases) {
        reports_.clear();
        // Both commands must fail alike, which is why each case ends with exactly two reports. The
        // context 42 matters only to HELP_CONTEXT.
        for (const unsigned command : {HELP_CONTENTS, HELP_CONTEXT}) {
            EXPECT_FALSE(WinHelp(nullptr, c.file, command, 42)) << c.file;
            EXPECT_EQ(services::FindHelpWindow(c.file), nullptr) << c.file;
        }
        ASSERT_EQ(reports_.size(), 2u) << c.file;
        EXPECT_TRUE(reports_[0].contains(QString::fromLatin1(c.says)))
            << c.file << ": " << reports_[0].toStdString();
    }
    EXPECT_FALSE(WinHelp(nullptr, nullptr, HELP_CONTENTS, 0));
    EXPECT_FALSE(WinHelp(nullptr, kHelpFile, 99, 0));
}

TEST_F(HelpEngineTest, TheWindowBelongsToItsOwner) {
    auto owner = std::make_unique<QWidget>();
    ASSERT_TRUE(WinHelp(owner.get(), kHelpFile, HELP_CONTENTS, 0));
    QPointer<services::HelpWindow> window = Window();
    // A window of its own, so the owner's dialogs do not block it; it goes with its owner.
    EXPECT_EQ(window->parentWidget(), nullptr);
    EXPECT_TRUE(window->isWindow());
    // The window has no Qt parent that would delete it, so this shows that its lifetime is tied to
    // the owner by other means, and at once.
    owner.reset();
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(Window(), nullptr);
}

TEST_F(HelpEngineTest, LinksBackForwardContentsAndSearch) {
    ASSERT_TRUE(WinHelp(nullptr, kHelpFile, HELP_CONTENTS, 0));
    services::HelpWindow& w = *Window();
    EXPECT_FALSE(Button(w, "helpBack").isEnabled());

    const QString html = w.Browser().toHtml();
    EXPECT_TRUE(html.contains("topic:fonts")) << html.toStdString();
    // Emitting the signal stands in for a click on the link, with no need to find its place in the
    // text.
    emit w.Browser().anchorClicked(QUrl(QStringLiteral("topic:fonts")));
    EXPECT_EQ(w.CurrentTopic()->context, 43u);
    emit w.Browser().anchorClicked(QUrl(QStringLiteral("topic:42")));
    EXPECT_EQ(w.CurrentTopic()->context, 42u);

    // The history is now 10, 43, 42. Two steps back reach 10 and one forward reaches 43; Contents
    // then adds 10 after 43, which drops 42.
    Button(w, "helpBack").click();
    EXPECT_EQ(w.CurrentTopic()->context, 43u);
    Button(w, "helpBack").click();
    EXPECT_EQ(w.CurrentTopic()->context, 10u);
    EXPECT_FALSE(Button(w, "helpBack").isEnabled());
    Button(w, "helpForward").click();
    EXPECT_EQ(w.CurrentTopic()->context, 43u);
    Button(w, "helpContents").click();
    EXPECT_EQ(w.CurrentTopic()->context, 10u);
    EXPECT_FALSE(Button(w, "helpForward").isEnabled());  // a new step drops the way forward

    // A link to a topic the file lacks is reported and leaves the topic where it was.
    emit w.Browser().anchorClicked(QUrl(QStringLiteral("topic:gone")));
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_TRUE(reports_[0].contains("does not exist"));
    EXPECT_EQ(w.CurrentTopic()->context, 10u);

    w.findChild<QLineEdit*>(QStringLiteral("helpSearchText"))->setText(QStringLiteral("DESKTOP"));
    // The results are a page without a topic, so CurrentTopic is null while they show. The search
    // text is in capitals to prove that case is ignored.
    Button(w, "helpSearch").click();
    EXPECT_EQ(w.CurrentTopic(), nullptr);
    const QString results = w.Browser().toPlainText();
    EXPECT_TRUE(results.contains("Colours <and> Things"));
    EXPECT_TRUE(results.contains("Fonts"));
    EXPECT_FALSE(results.contains("Test Contents"));
    emit w.Browser().anchorClicked(QUrl(QStringLiteral("topic:fonts")));
    EXPECT_EQ(w.CurrentTopic()->context, 43u);
    // A topic opened from the results has the found word selected.
    EXPECT_EQ(w.Browser().textCursor().selectedText().toLower(), "desktop");
    // The results page is a step in the history like a topic, so Back returns to it.
    Button(w, "helpBack").click();
    EXPECT_EQ(w.CurrentTopic(), nullptr);

    w.Search(QStringLiteral("zebra"));
    EXPECT_TRUE(w.Browser().toPlainText().contains("No topic contains"));
}

TEST_F(HelpEngineTest, TheFirstTopicShownHasNoBack) {
    ASSERT_TRUE(WinHelp(nullptr, kHelpFile, HELP_CONTEXT, 42));
    services::HelpWindow& w = *Window();
    EXPECT_FALSE(w.CanGoBack());
    EXPECT_FALSE(Button(w, "helpBack").isEnabled());
    // A click on a disabled button does nothing, so the topic must stay at 42.
    Button(w, "helpBack").click();
    EXPECT_EQ(w.CurrentTopic()->context, 42u);
    // The topics the user did see are the history.
    Button(w, "helpContents").click();
    ASSERT_TRUE(Button(w, "helpBack").isEnabled());
    Button(w, "helpBack").click();
    EXPECT_EQ(w.CurrentTopic()->context, 42u);
    EXPECT_FALSE(Button(w, "helpBack").isEnabled());
}

TEST_F(HelpEngineTest, EscapeClosesTheWindow) {
    ASSERT_TRUE(WinHelp(nullptr, kHelpFile, HELP_CONTENTS, 0));
    QPointer<services::HelpWindow> window = Window();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.data()));
    // The key goes to the search field, so Escape must close the window even while text is being
    // entered there.
    QTest::keyClick(window->findChild<QLineEdit*>(QStringLiteral("helpSearchText")),
                    Qt::Key_Escape);
    EXPECT_TRUE(window.isNull() || !window->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(Window(), nullptr);
}

TEST_F(HelpEngineTest, TheWindowStaysUsableWhileADialogOfItsOwnerIsUp) {
    QWidget owner;
    owner.show();
    ASSERT_TRUE(WinHelp(&owner, kHelpFile, HELP_CONTEXT, 42));
    services::HelpWindow& w = *Window();
    ModalAnswers answers;
    // This runs while ExecModal has the dialog up, and the 2 it returns becomes the dialog's
    // result.
    answers.Answer([&w](QDialog&) {
        // Through the window system, where a modal dialog's block applies.
        QPushButton& contents = Button(w, "helpContents");
        // The click is sent to the native window, so the button's centre is converted to that
        // window's coordinates.
        const QPoint at = contents.mapTo(&w, contents.rect().center());
        QTest::mouseClick(w.windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        return 2;
    });
    ui::DialogBase dialog(&owner, ui::FindDialogTemplate("DIALOG_CONFIRM"));
    EXPECT_EQ(ui::ExecModal(dialog), 2);
    // The window was opened at 42, so 10 proves that the click on Contents got through.
    EXPECT_EQ(w.CurrentTopic()->context, 10u);
}

TEST(HelpRender, EscapesTextAndMakesLinksAnchors) {
    help::HelpTopic topic;
    // Each span is a text with a link target. An empty target gives plain escaped text, and x.y
    // becomes the address topic:x.y.
    topic.blocks.push_back({help::BlockKind::Paragraph, {}, {{"a < b & ", {}}, {"go", "x.y"}}});
    topic.blocks.push_back({help::BlockKind::Definition, "Key=<1>", {{"meaning", {}}}});
    // The spans of an example are its lines, joined by a newline inside one pre element.
    topic.blocks.push_back({help::BlockKind::Example, {}, {{"[Sec]", {}}, {"k=v", {}}}});
    const QString html = services::TopicHtml(topic);
    EXPECT_TRUE(html.contains("a &lt; b &amp; ")) << html.toStdString();
    EXPECT_TRUE(html.contains("<a href=\"topic:x.y\">go</a>")) << html.toStdString();
    EXPECT_TRUE(html.contains("Key=&lt;1&gt;")) << html.toStdString();
    EXPECT_TRUE(html.contains("<pre>[Sec]\nk=v</pre>")) << html.toStdString();
}

}  // namespace
