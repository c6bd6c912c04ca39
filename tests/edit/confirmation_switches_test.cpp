// Each of the four confirmation switches on its own: the one command it governs asks, and
// every other command goes ahead without a question.
#include <cstdint>
#include <ostream>
#include <string>

#include <QSignalSpy>

#include "edit_fixture.h"

namespace {

// Runs save, section delete, key delete and exit under each of the four confirmation switches,
// sixteen combinations in all. A command governed by the switch that is on must ask, is declined,
// and must leave the file and the window alone. The other three must finish without a dialog and
// leave the file exactly as their table entry says. Switches are named by pointers to members of
// the settings, so one test body can both set and compare them.
constexpr std::string_view kFile =
    "[boot]\r\n"
    "shell=progman.exe\r\n"
    "load=\r\n"
    "[desktop]\r\n"
    "Pattern=(None)\r\n";

using Switch = std::int16_t settings::ProgramSettings::*;
using P = settings::ProgramSettings;

struct Command {
    const char* name;
    Switch governedBy;
    int button;
    const char* question;   // the first line of its confirmation
    std::string_view done;  // the file once the command went ahead
};

// The text typed before each command reaches the file through the save alone: both deletions and
// the exit drop it, so exit expects the file as it was opened.
const Command kCommands[] = {
    {"save", &P::ConfirmOnEntrySave, app::ids::IDB_SAVE,
     "Ready to make selected changes to CONTROL.INI file.  Awaiting user confirmation...",
     "[boot]\r\nshell=winfile.exe\r\nload=\r\n[desktop]\r\nPattern=(None)\r\n"},
    {"section delete", &P::ConfirmOnSectionDelete, app::ids::IDB_SECTION_DELETE,
     "Ready to delete boot section.  Awaiting user confirmation...",
     "[desktop]\r\nPattern=(None)\r\n"},
    {"key delete", &P::ConfirmOnEntryDelete, app::ids::IDB_KEY_DELETE,
     "Ready to delete shell keyname and associated entry string.  Awaiting user "
     "confirmation...",
     "[boot]\r\nload=\r\n[desktop]\r\nPattern=(None)\r\n"},
    {"exit", &P::ConfirmOnExit, app::ids::IDB_EXIT, "Are you sure you wish to close", kFile},
};

struct SwitchCase {
    const char* key;
    Switch which;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// SwitchCase.
void PrintTo(const SwitchCase& c, std::ostream* os) {
    *os << c.key;
}

class ConfirmationSwitchTest : public EditFixture,
                               public ::testing::WithParamInterface<SwitchCase> {};

TEST_P(ConfirmationSwitchTest, OnlyItsOwnCommandAsks) {
    for (const Command& command : kCommands) {
        SCOPED_TRACE(command.name);
        Open(kFile);
        ASSERT_EQ(Selected(app::ids::IDC_SECTIONS), "[boot]");
        ASSERT_EQ(Selected(app::ids::IDC_KEYS), "shell");
        Switches(false, false);
        // Set after Switches has cleared everything. That also clears the question about
        // discarding a typed value, which would otherwise add a dialog of its own.
        settings::Settings.*GetParam().which = 1;
        TypeNewValue("winfile.exe");
        const bool asks = command.governedBy == GetParam().which;
        if (asks) {
            Answers().Answer(2);  // declined: nothing may happen
        }
        QSignalSpy quit(&Window(), &app::MainWindow::quitRequested);
        // The count runs over the whole test, not per window, so it is taken afresh before each
        // command.
        const std::size_t before = DialogCount();
        Press(command.button);

        if (asks) {
            ASSERT_EQ(DialogCount(), before + 1);
            EXPECT_EQ(ShownText(before, 1001), command.question);
            EXPECT_EQ(File(), kFile);
            EXPECT_EQ(quit.count(), 0);
        } else {
            EXPECT_EQ(DialogCount(), before) << "no question";
            EXPECT_EQ(File(), command.done);
            EXPECT_EQ(quit.count(), command.button == app::ids::IDB_EXIT ? 1 : 0);
        }
        DeleteWindow();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Switches, ConfirmationSwitchTest,
    ::testing::Values(SwitchCase{"Confirm Exit", &P::ConfirmOnExit},
                      SwitchCase{"Confirm Section Delete", &P::ConfirmOnSectionDelete},
                      SwitchCase{"Confirm Entry Delete", &P::ConfirmOnEntryDelete},
                      SwitchCase{"Confirm Entry Save", &P::ConfirmOnEntrySave}),
    [](const ::testing::TestParamInfo<SwitchCase>& p) {
        // GoogleTest allows no blanks in a parameter name: "Confirm Exit" becomes "ConfirmExit".
        std::string name = p.param.key;
        std::erase(name, ' ');
        return name;
    });

}  // namespace
