// The help buttons and commands of the main window, with the real help engine and the help
// files the program ships, copied into the test's own prefix.
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <QAccessible>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include "app/command_ids.h"
#include "app/main_window.h"
#include "edit/edit_messages.h"
#include "profile/support_paths.h"
#include "services/help_engine.h"
#include "services/help_window.h"
#include "support/gui/main_window_fixture.h"
#include "support/gui/modal_answers.h"
#include "ui/input_dialog.h"
#include "ui/lines_dialog.h"
#include "ui/message_dialog.h"
#include "ui/value_questions.h"

namespace {

constexpr char kReference[] = "C:\\QUINTL\\QNTREF.HLP";
constexpr char kProgramHelp[] = "C:\\QUINTL\\QUINTL.HLP";

std::string Shipped(const char* name) {
    std::ifstream in(std::string(QUINTL_SOURCE_DIR "/res/help/") + name, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class HelpCommandsTest : public MainWindowFixture {
  protected:
    HelpCommandsTest() {
        WriteDosFile(kReference, Shipped("QNTREF.HLP"));
        WriteDosFile(kProgramHelp, Shipped("QUINTL.HLP"));
        WriteDosFile("C:\\WINDOWS\\SYSTEM.INI",
                     "[boot]\r\nshell=progman.exe\r\n[386Enh]\r\n"
                     "device=*vpicd\r\n[Odd]\r\nx=1\r\n");
        WriteDosFile("C:\\WINDOWS\\CONTROL.INI", "[Patterns]\r\n(None)=(None)\r\n");
        WriteDosFile("C:\\OTHER\\win.ini", "[fonts]\r\nArial=ARIAL.FOT\r\n[MyApp]\r\nk=v\r\n");
        WriteDosFile("C:\\BOOT\\BOOT.INI",
                     "[boot loader]\r\ntimeout=30\r\n[operating systems]\r\nC:\\=\"MS-DOS\"\r\n");
        WriteDosFile("C:\\WINDOWS\\APP.INI", "[Settings]\r\nk=v\r\n");
    }
    ~HelpCommandsTest() override {
        services::WinHelp(nullptr, kReference, services::HELP_QUIT, 0);
        services::WinHelp(nullptr, kProgramHelp, services::HELP_QUIT, 0);
    }

    // The program's own directory is the test program's; the help files of this test are in
    // the prefix instead.
    void Start() {
        StartWindow();
        profile::IniHelpPath = kReference;
        profile::ProgramHelpPath = kProgramHelp;
    }

    // The context of the topic the help window shows for a file, or 0 with no window.
    static unsigned long ShownContext(const char* helpFile) {
        services::HelpWindow* window = services::FindHelpWindow(helpFile);
        return window && window->CurrentTopic() ? window->CurrentTopic()->context : 0;
    }
};

TEST_F(HelpCommandsTest, KnownFilesAndSectionsEnableTheButtonsAndOpenTheirTopics) {
    struct Case {
        const char* file;
        const char* section;
        bool fileButton;
        bool sectionButton;
        unsigned long fileContext;     // what FileHelp opens; 0 for nothing
        unsigned long sectionContext;  // what SectionHelp opens; 0 for nothing
    };
    // SectionHelp sends its context as computed: an unknown section of one of the three files
    // opens the file's general section topic (its button is disabled, so only a command
    // reaches it).
    const Case cases[] = {
        {"C:\\WINDOWS\\SYSTEM.INI", "386Enh", true, true, 107, 301},
        {"C:\\WINDOWS\\SYSTEM.INI", "boot", true, true, 107, 302},
        {"C:\\WINDOWS\\SYSTEM.INI", "Odd", true, false, 107, 300},
        {"C:\\WINDOWS\\CONTROL.INI", "Patterns", true, true, 102, 207},
        {"C:\\OTHER\\WIN.INI", "fonts", true, true, 108, 407},
        {"C:\\OTHER\\WIN.INI", "MyApp", true, false, 108, 400},
        {"C:\\BOOT\\BOOT.INI", "boot loader", true, false, 110, 0},
        {"C:\\BOOT\\BOOT.INI", "operating systems", true, false, 110, 0},
        {"C:\\WINDOWS\\APP.INI", "Settings", false, false, 0, 0},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " [" + c.section + "]");
        ASSERT_TRUE(OpenFile(c.file));
        ASSERT_TRUE(ChooseSection(c.section));
        EXPECT_EQ(Enabled(app::ids::IDB_FILE_HELP), c.fileButton);
        EXPECT_EQ(Enabled(app::ids::IDB_SECTION_HELP), c.sectionButton);
        services::WinHelp(nullptr, kReference, services::HELP_QUIT, 0);
        Press(app::ids::IDB_FILE_HELP);
        EXPECT_EQ(ShownContext(kReference), c.fileContext);
        services::WinHelp(nullptr, kReference, services::HELP_QUIT, 0);
        Press(app::ids::IDB_SECTION_HELP);
        EXPECT_EQ(ShownContext(kReference), c.sectionContext);
    }
}

TEST_F(HelpCommandsTest, AMissingReferenceDisablesBothButtons) {
    Start();
    profile::IniHelpPath = "C:\\QUINTL\\MISSING.HLP";
    ASSERT_TRUE(OpenFile("C:\\WINDOWS\\SYSTEM.INI"));
    ASSERT_TRUE(ChooseSection("386Enh"));
    EXPECT_FALSE(Enabled(app::ids::IDB_FILE_HELP));
    EXPECT_FALSE(Enabled(app::ids::IDB_SECTION_HELP));
}

TEST_F(HelpCommandsTest, AfterANewSectionTheSectionHelpOpensTheGeneralTopic) {
    Start();
    ASSERT_TRUE(OpenFile("C:\\OTHER\\WIN.INI"));
    ASSERT_TRUE(ChooseSection("fonts"));
    ASSERT_TRUE(Enabled(app::ids::IDB_SECTION_HELP));
    {
        ModalAnswers answers;
        answers.Answer([](QDialog& dialog) {
            dialog.findChild<QLineEdit*>()->setText(QStringLiteral("Brand New"));
            return 1;
        });
        Press(app::ids::IDB_SECTION_NEW);
    }
    ASSERT_EQ(Selected(app::ids::IDC_SECTIONS), "[Brand New]");
    EXPECT_TRUE(Enabled(app::ids::IDB_SECTION_HELP));
    Press(app::ids::IDB_SECTION_HELP);
    EXPECT_EQ(ShownContext(kReference), 400u);
}

TEST_F(HelpCommandsTest, ContentsOpensTheProgramHelpFromTheMenuAndTheButton) {
    Start();
    for (const int command : {app::ids::CM_HELP_CONTENTS, app::ids::IDB_HELP}) {
        services::WinHelp(nullptr, kProgramHelp, services::HELP_QUIT, 0);
        Press(command);
        EXPECT_EQ(ShownContext(kProgramHelp), 1u) << command;
    }
}

TEST_F(HelpCommandsTest, F1InTheMainWindowOpensTheProgramHelpsContents) {
    StartWindow(true);
    profile::IniHelpPath = kReference;
    profile::ProgramHelpPath = kProgramHelp;
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Window()));
    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(focused != nullptr ? focused : &Window(), Qt::Key_F1);
    EXPECT_EQ(ShownContext(kProgramHelp), 1u);
    EXPECT_EQ(services::FindHelpWindow(kReference), nullptr);
}

// What a screen reader gets of the help window: a window named by its title, a named search
// field, and every topic's text without the frame marks U+FDD0 and U+FDD1.
TEST_F(HelpCommandsTest, TheHelpWindowIsAWindowWithANamedSearchAndPlainText) {
    Start();
    Press(app::ids::CM_HELP_CONTENTS);
    services::HelpWindow* window = services::FindHelpWindow(kProgramHelp);
    ASSERT_NE(window, nullptr);
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(window);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Window);
    EXPECT_EQ(iface->text(QAccessible::Name), window->windowTitle());
    auto* search = window->findChild<QLineEdit*>(QStringLiteral("helpSearchText"));
    ASSERT_NE(search, nullptr);
    EXPECT_FALSE(search->accessibleName().isEmpty());
    for (const char* file : {kProgramHelp, kReference}) {
        services::WinHelp(&Window(), file, services::HELP_CONTENTS, 0);
        services::HelpWindow* help = services::FindHelpWindow(file);
        ASSERT_NE(help, nullptr) << file;
        for (const help::HelpTopic& topic : help->Document().topics) {
            ASSERT_TRUE(help->ShowContext(topic.context)) << topic.context;
            QAccessibleTextInterface* text =
                QAccessible::queryAccessibleInterface(&help->Browser())->textInterface();
            ASSERT_NE(text, nullptr);
            const QString read = text->text(0, text->characterCount());
            EXPECT_FALSE(read.contains(QChar(0xFDD0)) || read.contains(QChar(0xFDD1)))
                << file << " " << topic.context;
        }
    }
}

// Every control of the help window is named for a screen reader: its buttons, the clear button
// of the search field (listed on the bus whether shown or not), the search field and the
// topic's title. The topic's text is read by what it holds: a reader speaks the name of a
// read-only text instead of its text, so it has none. The scroll bars, which take no focus,
// are read by their orientation.
TEST_F(HelpCommandsTest, EveryControlOfTheHelpWindowHasAName) {
    Start();
    Press(app::ids::CM_HELP_CONTENTS);
    services::HelpWindow* window = services::FindHelpWindow(kProgramHelp);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->ShowContext(81));
    std::vector<QAccessibleInterface*> pending = {QAccessible::queryAccessibleInterface(window)};
    std::map<QString, QString> named;  // class -> name, of the controls that need one
    int buttons = 0;
    while (!pending.empty()) {
        QAccessibleInterface* iface = pending.back();
        pending.pop_back();
        ASSERT_NE(iface, nullptr);
        for (int i = 0; i < iface->childCount(); ++i) {
            pending.push_back(iface->child(i));
        }
        const QAccessible::Role role = iface->role();
        if (role != QAccessible::Button && role != QAccessible::EditableText &&
            role != QAccessible::StaticText) {
            continue;
        }
        const QString className = QString::fromLatin1(iface->object()->metaObject()->className());
        buttons += role == QAccessible::Button ? 1 : 0;
        if (className == QLatin1String("QTextBrowser")) {
            QAccessibleTextInterface* text = iface->textInterface();
            ASSERT_NE(text, nullptr);
            EXPECT_TRUE(iface->text(QAccessible::Name).isEmpty());
            EXPECT_TRUE(text->text(0, text->characterCount())
                            .contains(QStringLiteral("Save the changed value of KEY?")));
            continue;
        }
        EXPECT_FALSE(iface->text(QAccessible::Name).isEmpty()) << className.toStdString();
        named[className] = iface->text(QAccessible::Name);
    }
    EXPECT_EQ(buttons, 5) << "Contents, Back, Forward, Search and the clear button";
    EXPECT_EQ(named[QStringLiteral("QLineEditIconButton")], "Clear the search field");
    EXPECT_EQ(named[QStringLiteral("QLineEdit")], "Search for");
    EXPECT_EQ(named[QStringLiteral("QLabel")], "Unsaved Value");
}

// "You can look up a message while it is on the screen": F1 in each dialog opens the program's
// help at the dialog's own topic, and the dialog stays up for its answer.
TEST_F(HelpCommandsTest, F1InADialogOpensTheHelpAtItsTopic) {
    struct Case {
        const char* what;
        std::function<void(QWidget*)> show;
        unsigned long context;
    };
    const Case cases[] = {
        {"path error", [](QWidget* w) { ui::ShowError(w, ui::ERR_PATH); }, 42},
        {"disk question", [](QWidget* w) { ui::AskRetryCancel(w, ui::ASK_DISK_RETRY); }, 52},
        {"undefined error", [](QWidget* w) { ui::ShowError(w, ui::ErrorCode{99}); }, 53},
        {"key unwritable", [](QWidget* w) { edit::ShowEditError(w, edit::ERR_KEY_UNWRITABLE); },
         65},
        {"unsaved value", [](QWidget* w) { ui::AskSaveChanged(w, "shell"); }, 81},
        {"value changed on disk",
         [](QWidget* w) { ui::AskOverwrite(w, "shell", "progman.exe", "other.exe"); }, 82},
        {"value kept at the session's end",
         [](QWidget* w) { ui::AskRestoreRecovered(w, "shell", "C:\\WINDOWS\\SYSTEM.INI"); }, 84},
        {"save confirmation", [](QWidget* w) { ui::ConfirmSave(w, "WIN.INI"); }, 20},
        {"exit confirmation", [](QWidget* w) { ui::ConfirmExit(w); }, 37},
        {"new key",
         [](QWidget* w) {
             ui::KeyInput record;
             ui::AskNewKey(w, record);
         },
         25},
        {"configuration", [](QWidget* w) { qobject_cast<app::MainWindow*>(w)->Configure(); }, 32},
        {"about", [](QWidget* w) { ui::ShowAbout(w); }, 1},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        services::WinHelp(nullptr, kProgramHelp, services::HELP_QUIT, 0);
        ModalAnswers answers;
        unsigned long shown = 0;
        bool stillUp = false;
        answers.Answer([&](QDialog& dialog) {
            QWidget* focused = dialog.focusWidget();
            QTest::keyClick(focused != nullptr ? focused : &dialog, Qt::Key_F1);
            shown = ShownContext(kProgramHelp);
            stillUp = dialog.isVisible();
            return 2;
        });
        c.show(&Window());
        EXPECT_EQ(shown, c.context);
        EXPECT_TRUE(stillUp);
    }
}

TEST_F(HelpCommandsTest, AMissingProgramHelpIsReportedInAMessageBox) {
    Start();
    profile::ProgramHelpPath = "C:\\QUINTL\\NOHELP.HLP";
    ModalAnswers answers;
    answers.Answer(1);
    Press(app::ids::CM_HELP_CONTENTS);
    ASSERT_EQ(answers.Shown().size(), 1u);
    EXPECT_EQ(answers.Shown()[0].className, "QMessageBox");
    EXPECT_EQ(services::FindHelpWindow("C:\\QUINTL\\NOHELP.HLP"), nullptr);
}

// The help the program ships, as the set-up finds it: read from the data directory beside the
// executable's, also in a prefix whose drives do not reach the executable at all.
TEST_F(HelpCommandsTest, TheInstalledHelpOpensWithoutADriveForTheProgram) {
    std::filesystem::remove(Prefix().Prefix() / "dosdevices" / "z:");
    StartWindow();
    const std::string programHelp = profile::ProgramHelpPath.str();
    const std::string reference = profile::IniHelpPath.str();
    ASSERT_EQ(programHelp, "QUINTL.HLP");
    Press(app::ids::CM_HELP_CONTENTS);
    EXPECT_EQ(ShownContext(programHelp.c_str()), 1u);

    ASSERT_TRUE(OpenFile("C:\\WINDOWS\\SYSTEM.INI"));
    ASSERT_TRUE(ChooseSection("386Enh"));
    EXPECT_TRUE(Enabled(app::ids::IDB_FILE_HELP));
    Press(app::ids::IDB_SECTION_HELP);
    EXPECT_EQ(ShownContext(reference.c_str()), 301u);
    services::WinHelp(nullptr, programHelp.c_str(), services::HELP_QUIT, 0);
    services::WinHelp(nullptr, reference.c_str(), services::HELP_QUIT, 0);
}

}  // namespace
