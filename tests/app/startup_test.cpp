// The start-up sequence: version test, screen test and the single running copy, partly on the
// real program in a process of its own.
#include <signal.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include "app/app.h"
#include "app/main_window.h"
#include "services/screen.h"
#include "services/single_instance.h"
#include "support/gui/program_process.h"
#include "support/private_temp_dirs.h"
#include "support/temp_prefix.h"

namespace {

using Program = ProgramProcess;
using Launch = ProgramProcess::Options;
constexpr int kDeadlineMs = ProgramProcess::kDeadlineMs;

std::filesystem::path SettingsFile(const TempPrefix& prefix) {
    return prefix.WindowsDir() / "QUINTL.INI";
}

// Each test has temporary and runtime directories of its own: the lock files and sockets of
// the copies it runs, including those of a copy killed on purpose, go with them.
class StartupTest : public ::testing::Test {
  private:
    PrivateTempDirs dirs_;
};

TEST_F(StartupTest, VersionTestAcceptsWindows31AndLater) {
    struct Case {
        unsigned version;  // low byte major, high byte minor
        bool accepted;
    };
    for (const Case& c : {Case{0x0003, false}, Case{0x5F02, false}, Case{0x0103, true},
                          Case{0x0A03, true}, Case{0x0B03, true}, Case{0x0004, true}}) {
        EXPECT_EQ(app::VersionAccepted(c.version), c.accepted) << std::hex << c.version;
    }
}

TEST_F(StartupTest, ScreenTestNeedsAtLeast640By480) {
    struct Case {
        QSize size;
        bool accepted;
    };
    for (const Case& c : {Case{{640, 480}, true}, Case{{639, 480}, false}, Case{{640, 479}, false},
                          Case{{1024, 768}, true}, Case{{0, 0}, false}}) {
        services::SetScreenSizeOverride(c.size);
        app::MainWindow window;
        EXPECT_EQ(window.ScreenWidth(), c.size.width());
        EXPECT_EQ(window.ScreenHeight(), c.size.height());
        EXPECT_EQ(window.ScreenAccepted(), c.accepted) << c.size.width() << "x" << c.size.height();
    }
    services::SetScreenSizeOverride(std::nullopt);
}

TEST_F(StartupTest, ScreenTestComparesScreenAndWindowInTheSameUnits) {
    struct Case {
        QSize screen;  // in the window's units
        double ratio;
        QSize window;
        bool accepted;
    };
    const QSize window(530, 330);
    for (const Case& c :
         {Case{{640, 480}, 1.0, window, true}, Case{{640, 400}, 2.0, window, true},
          Case{{640, 400}, 1.0, window, false}, Case{{426, 266}, 3.0, window, false},
          Case{{640, 320}, 2.0, window, false}, Case{{512, 384}, 1.25, window, false},
          Case{{854, 534}, 1.5, window, true}, Case{{320, 240}, 2.0, {300, 200}, true},
          Case{{0, 0}, 2.0, window, false}}) {
        EXPECT_EQ(services::ScreenFits(c.screen, c.ratio, c.window), c.accepted)
            << c.screen.width() << "x" << c.screen.height() << " at " << c.ratio;
    }
    // The window's own test: a 1280 x 800 screen at scale 2.
    services::SetScreenSizeOverride(QSize(640, 400), 2.0);
    EXPECT_TRUE(app::MainWindow().ScreenAccepted());
    services::SetScreenSizeOverride(QSize(640, 400), 1.0);
    EXPECT_FALSE(app::MainWindow().ScreenAccepted());
    services::SetScreenSizeOverride(std::nullopt);
}

TEST_F(StartupTest, AScaledScreenOnWhichTheWindowFitsRuns) {
    struct Case {
        const char* scale;
        bool runs;
    };
    for (const Case c : {Case{"2", true}, Case{"3", false}}) {
        TempPrefix prefix;
        const std::filesystem::path config = prefix.Root() / "screen.json";
        {
            std::ofstream out(config);
            out << R"({"screens": [{"name": "scaled", "x": 0, "y": 0, "width": 1280,)"
                << R"( "height": 800, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
        }
        Program program(Launch()
                            .Set("QT_QPA_PLATFORM", QStringLiteral("offscreen:configfile=") +
                                                        QString::fromStdString(config))
                            .Set("QT_SCALE_FACTOR", c.scale)
                            .Set("QUINTELL_SCREEN_SIZE", ""));
        if (c.runs) {
            EXPECT_TRUE(AppearsWithin(SettingsFile(prefix), program)) << c.scale;
            EXPECT_TRUE(program.Running()) << c.scale;
            EXPECT_EQ(program.Errors().find("Video Mode Error"), std::string::npos) << c.scale;
        } else {
            ASSERT_TRUE(program.Finished()) << c.scale;
            EXPECT_NE(program.Errors().find("Video Mode Error"), std::string::npos) << c.scale;
            EXPECT_FALSE(std::filesystem::exists(SettingsFile(prefix))) << c.scale;
        }
    }
}

TEST_F(StartupTest, Windows30GetsTheVersionMessageAndNothingElse) {
    TempPrefix prefix;
    Program program(Launch().Set("QUINTELL_WINVER", "3.0"));
    ASSERT_TRUE(program.Finished());
    EXPECT_TRUE(program.NormalExit());
    EXPECT_EQ(program.ExitCode(), 0);
    EXPECT_NE(program.Errors().find(
                  "Windows Version Error: This program requires Microsoft Windows 3.1 or higher."),
              std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(SettingsFile(prefix)));
}

// The program users run answers no dialog of itself, whatever its environment holds: on the
// offscreen platform a dialog that comes up with nobody to answer it ends the program and is
// named.
TEST_F(StartupTest, TheShippedProgramAnswersNoDialogOfItself) {
    TempPrefix prefix;
    Program program(Launch()
                        .Shipped()
                        .Set("QUINTELL_WINVER", "3.0")
                        .Set("QUINTELL_AUTO_ANSWER", "1")
                        .Set("QUINTELL_AUTO_YES", "Windows Version Error"));
    ASSERT_TRUE(program.Finished());
    EXPECT_FALSE(program.NormalExit() && program.ExitCode() == 0);
    const std::string errors = program.Errors();
    EXPECT_NE(errors.find("modal dialog \"Windows Version Error\""), std::string::npos) << errors;
    EXPECT_EQ(errors.find("Windows Version Error: This program"), std::string::npos) << errors;
}

TEST_F(StartupTest, SmallScreensGetTheVideoModeMessageBeforeAnySettingsAreRead) {
    for (const char* size : {"639x480", "640x479"}) {
        TempPrefix prefix;
        Program program(Launch().Set("QUINTELL_SCREEN_SIZE", size));
        ASSERT_TRUE(program.Finished());
        EXPECT_EQ(program.ExitCode(), 0);
        EXPECT_NE(
            program.Errors().find(
                "Video Mode Error: This program requires a minimum VGA (640x480) resolution."),
            std::string::npos)
            << size;
        EXPECT_FALSE(std::filesystem::exists(SettingsFile(prefix))) << size;
    }
}

TEST_F(StartupTest, Windows31OnAVgaScreenRuns) {
    TempPrefix prefix;
    Program program(Launch().Set("QUINTELL_WINVER", "3.1").Set("QUINTELL_SCREEN_SIZE", "640x480"));
    // Set-up ran: the first run wrote the settings file; the program keeps running.
    EXPECT_TRUE(AppearsWithin(SettingsFile(prefix), program));
    EXPECT_TRUE(program.Running());
    EXPECT_EQ(program.Errors().find("Error:"), std::string::npos);
}

// The running copy is this test: its own listener and a minimised main window. The program
// started now must bring that window back and end without a trace.
TEST_F(StartupTest, SecondCopyRestoresTheRunningCopysWindowAndEnds) {
    TempPrefix prefix;
    services::SingleInstance running(services::SingleInstance::DefaultServerName());
    ASSERT_TRUE(running.Listen());
    app::MainWindow window;
    QObject::connect(&running, &services::SingleInstance::activationRequested, &window,
                     &app::MainWindow::RestoreAndRaise);
    window.showMinimized();
    ASSERT_TRUE(window.isMinimized());

    Program second;
    ASSERT_TRUE(second.Finished());
    EXPECT_TRUE(second.NormalExit());
    EXPECT_EQ(second.ExitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!window.isMinimized(), kDeadlineMs);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(std::filesystem::exists(SettingsFile(prefix)));
}

// A running copy on another display would open the file where this user does not look: the
// new copy says so and ends with its own code, and the running copy is left alone.
TEST_F(StartupTest, ACopyOnAnotherDisplayRefusesTheFile) {
    TempPrefix prefix;
    services::SingleInstance running(services::SingleInstance::DefaultServerName());
    ASSERT_TRUE(running.Listen());
    running.SetDisplay("xcb :0");
    int requests = 0;
    QObject::connect(&running, &services::SingleInstance::activationRequested, [&] { ++requests; });

    Program second(Launch().Args({QStringLiteral("/tmp/x.ini")}));
    ASSERT_TRUE(second.Finished());
    EXPECT_EQ(second.ExitCode(), app::kExitOtherDisplay);
    EXPECT_NE(second.Errors().find("another display"), std::string::npos) << second.Errors();
    QTest::qWait(100);
    EXPECT_EQ(requests, 0);
}

TEST_F(StartupTest, SecondProgramEndsWhileTheFirstRunsOn) {
    TempPrefix prefix;
    Program first;
    ASSERT_TRUE(AppearsWithin(SettingsFile(prefix), first));
    Program second;
    ASSERT_TRUE(second.Finished());
    EXPECT_EQ(second.ExitCode(), 0);
    EXPECT_TRUE(first.Running());

    // Another prefix is another copy's business: that one runs.
    TempPrefix other;
    Program third;
    EXPECT_TRUE(AppearsWithin(SettingsFile(other), third));
    EXPECT_TRUE(third.Running());
}

TEST_F(StartupTest, OnlyOneCopyCanTakeTheName) {
    TempPrefix prefix;
    const QString name = services::SingleInstance::DefaultServerName();
    {
        services::SingleInstance first(name);
        ASSERT_TRUE(first.Listen());
        services::SingleInstance second(name);
        EXPECT_FALSE(second.Listen());
    }
    // The first copy has ended: the name is free for the next.
    services::SingleInstance next(name);
    EXPECT_TRUE(next.Listen());
}

TEST_F(StartupTest, ACopyThatDiedDoesNotKeepTheNextOneFromRunning) {
    TempPrefix prefix;
    {
        Program crashed;
        ASSERT_TRUE(AppearsWithin(SettingsFile(prefix), crashed));
        crashed.Kill();  // leaves its socket behind
    }
    std::filesystem::remove(SettingsFile(prefix));
    Program next;
    ASSERT_TRUE(AppearsWithin(SettingsFile(prefix), next));
    EXPECT_TRUE(next.Running());
    // And it is the running copy now.
    Program another;
    ASSERT_TRUE(another.Finished());
    EXPECT_EQ(another.ExitCode(), 0);
    EXPECT_TRUE(next.Running());
}

// A Wayland compositor places the windows itself, and a window there cannot know where it is:
// the position stored by an X11 session stays as it was through a run and its save.
TEST_F(StartupTest, UnderWaylandTheStoredPositionStays) {
    const QString weston = QStandardPaths::findExecutable(QStringLiteral("weston"));
    if (weston.isEmpty()) {
        GTEST_SKIP() << "weston is not installed (Debian package weston)";
    }
    TempPrefix prefix;
    // Stored for another screen size, so the program would centre the window where it can.
    prefix.WriteFile(SettingsFile(prefix),
                     "[INI Quintell 1.0x]\r\nXRes=800\r\nYRes=600\r\nXPos=123\r\nYPos=45\r\n");
    QProcess compositor;
    compositor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    const QString socket = QStringLiteral("quintell-wayland-%1").arg(::getpid());
    compositor.start(weston,
                     {QStringLiteral("--backend=headless-backend.so"),
                      QStringLiteral("--socket=") + socket, QStringLiteral("--idle-time=0")});
    const std::filesystem::path socketPath =
        std::filesystem::path(qgetenv("XDG_RUNTIME_DIR").toStdString()) / socket.toStdString();
    if (!QTest::qWaitFor([&] { return std::filesystem::exists(socketPath); }, kDeadlineMs)) {
        GTEST_SKIP() << "weston's headless back end did not start here (is the runtime "
                        "directory too long for its socket's address?)";
    }
    {
        Program program(Launch()
                            .Set("QT_QPA_PLATFORM", "wayland")
                            .Set("WAYLAND_DISPLAY", socket)
                            .Unset("DISPLAY")
                            .Set("QUINTELL_SCREEN_SIZE", "1024x768"));
        QTest::qWait(1500);  // up and drawn; a failed start would have ended it
        ASSERT_TRUE(program.Running()) << program.Errors();
        ASSERT_TRUE(program.Terminate());  // saves the settings
        EXPECT_EQ(program.ExitCode(), 0) << program.Errors();
    }
    compositor.terminate();
    compositor.waitForFinished(kDeadlineMs);
    const std::optional<std::string> settings = prefix.ReadFile(SettingsFile(prefix));
    ASSERT_TRUE(settings);
    EXPECT_NE(settings->find("XPos=123\r\n"), std::string::npos) << *settings;
    EXPECT_NE(settings->find("YPos=45\r\n"), std::string::npos) << *settings;
}

// The signals a running process ignores, from the kernel's view of it.
std::uint64_t IgnoredSignals(qint64 pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("SigIgn:")) {
            return std::stoull(line.substr(7), nullptr, 16);
        }
    }
    return 0;
}

// A write past the file-size limit (a full disk) must fail, not kill the program with SIGXFSZ.
TEST_F(StartupTest, TheRunningProgramIgnoresTheFileSizeSignal) {
    TempPrefix prefix;
    Program program;
    ASSERT_TRUE(AppearsWithin(SettingsFile(prefix), program));
    EXPECT_NE(IgnoredSignals(program.Pid()) & (std::uint64_t{1} << (SIGXFSZ - 1)), 0u);
}

}  // namespace
