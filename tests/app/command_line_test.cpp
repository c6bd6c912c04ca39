// The command line of the real program, in processes of their own: --help and --version with
// no display, Qt's look-changing options refused, FILE opened as if chosen (a host path, a DOS
// path, one that names nothing) and FILE handed over to the copy already running. What a copy
// opened shows in its settings file once a session's end (SIGTERM) has made it save them.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QString>

#include <gtest/gtest.h>

#include "support/gui/program_process.h"
#include "support/temp_prefix.h"

namespace fs = std::filesystem;

namespace {

using Launch = ProgramProcess::Options;

constexpr char kPathError[] = "Target .INI Path Error";

class CommandLineTest : public ::testing::Test {
  protected:
    CommandLineTest() {
        prefix_.WriteFile(prefix_.WindowsDir() / "SYSTEM.INI", "[boot]\r\nshell=progman.exe\r\n");
        prefix_.WriteFile(prefix_.WindowsDir() / "WIN.INI", "[windows]\r\nload=\r\n");
    }

    fs::path SettingsFile() const { return prefix_.WindowsDir() / "QUINTL.INI"; }

    // The most recent path the copy saved when it ended; nullopt without a settings file.
    std::optional<std::string> LastPath() const {
        const std::optional<std::string> settings = prefix_.ReadFile(SettingsFile());
        if (!settings) {
            return std::nullopt;
        }
        const std::string key = "Last Path 1=";
        const std::size_t at = settings->find(key);
        if (at == std::string::npos) {
            return std::string();
        }
        const std::size_t end = settings->find_first_of("\r\n", at);
        return settings->substr(at + key.size(), end - at - key.size());
    }

    TempPrefix prefix_;
};

TEST_F(CommandLineTest, HelpAndVersionPrintAndEndWithoutADisplay) {
    struct Case {
        QStringList arguments;
        std::string expected;
    };
    const Case cases[] = {
        {{"--help"}, "Usage:"}, {{"-h"}, "[FILE]"},    {{"--version"}, "quintl 1.0\n"},
        {{"-v"}, "quintl 1.0"}, {{"-version"}, "1.0"}, {{"--help", "C:\\WINDOWS\\WIN.INI"}, "FILE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        // No display to be had: a window system that started would end the program in error.
        ProgramProcess program(Launch()
                                   .Args(c.arguments)
                                   .Set("QT_QPA_PLATFORM", "xcb")
                                   .Unset("DISPLAY")
                                   .Unset("WAYLAND_DISPLAY"));
        ASSERT_TRUE(program.Finished());
        EXPECT_TRUE(program.NormalExit());
        EXPECT_EQ(program.ExitCode(), 0);
        EXPECT_NE(program.Output().find(c.expected), std::string::npos) << program.Output();
        EXPECT_EQ(program.Errors(), "");
        EXPECT_FALSE(fs::exists(SettingsFile()));
    }
}

// GNU's form: name and version, copyright, licence, warranty.
TEST_F(CommandLineTest, TheVersionNamesCopyrightAndLicence) {
    ProgramProcess program(Launch().Args({"--version"}));
    ASSERT_TRUE(program.Finished());
    EXPECT_EQ(program.Output(),
              "quintl 1.0\n"
              "Copyright (C) 2026 The INI Quintell developers.\n"
              "License MIT: <https://opensource.org/licenses/MIT>.\n"
              "This is free software: you are free to change and redistribute it.\n"
              "There is NO WARRANTY, to the extent permitted by law.\n");
}

// Without a display the program says so in one line and ends with its own code, whichever
// way the display is missing.
TEST_F(CommandLineTest, NoDisplayIsToldInOneLine) {
    struct Case {
        const char* what;
        std::vector<std::pair<QString, QString>> set;
        QStringList unset;
    };
    const Case cases[] = {
        {"nothing set", {}, {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}},
        {"X11 without DISPLAY", {{"QT_QPA_PLATFORM", "xcb"}}, {"DISPLAY", "WAYLAND_DISPLAY"}},
        {"an X display nobody serves",
         {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":9873"}},
         {"WAYLAND_DISPLAY"}},
        {"a Wayland display nobody serves",
         {{"QT_QPA_PLATFORM", "wayland"}, {"WAYLAND_DISPLAY", "/nonexistent/quintell-none"}},
         {"DISPLAY"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Launch launch;
        for (const auto& [name, value] : c.set) {
            launch.Set(name, value);
        }
        for (const QString& name : c.unset) {
            launch.Unset(name);
        }
        ProgramProcess program(launch);
        ASSERT_TRUE(program.Finished());
        EXPECT_TRUE(program.NormalExit());
        EXPECT_EQ(program.ExitCode(), 3);
        const std::string errors = program.Errors();
        EXPECT_EQ(errors.rfind("quintl: no display found", 0), 0u) << errors;
        EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
        EXPECT_FALSE(fs::exists(SettingsFile()));
    }
}

// Before the single-copy handover: a running copy neither answers for them nor is disturbed.
TEST_F(CommandLineTest, VersionWhileACopyRunsIsAnsweredByThisCopy) {
    ProgramProcess first;
    ASSERT_TRUE(AppearsWithin(SettingsFile(), first));
    ProgramProcess version(Launch().Args({"--version"}));
    ASSERT_TRUE(version.Finished());
    EXPECT_EQ(version.Output().rfind("quintl 1.0\nCopyright (C) ", 0), 0u) << version.Output();
    EXPECT_TRUE(first.Running());
    EXPECT_EQ(first.Errors(), "");
}

TEST_F(CommandLineTest, OptionsThatChangeTheFixedLookAreRefused) {
    for (const QStringList& arguments :
         {QStringList{"-reverse"}, QStringList{"--reverse"}, QStringList{"-style", "fusion"},
          QStringList{"-stylesheet", "/dev/null"}, QStringList{"-qwindowgeometry", "100x100+0+0"},
          QStringList{"-platformtheme", "gtk3"}, QStringList{"a.ini", "b.ini"}}) {
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        ProgramProcess program(Launch().Args(arguments));
        ASSERT_TRUE(program.Finished());
        EXPECT_EQ(program.ExitCode(), 2);
        EXPECT_NE(program.Errors().find("quintl: "), std::string::npos) << program.Errors();
        EXPECT_NE(program.Errors().find("--help"), std::string::npos);
        EXPECT_FALSE(fs::exists(SettingsFile()));
    }
}

TEST_F(CommandLineTest, ThePlatformOptionIsTaken) {
    ProgramProcess program(Launch()
                               .Args({"-platform", "offscreen"})
                               .Set("QT_QPA_PLATFORM", "xcb")
                               .Unset("DISPLAY")
                               .Unset("WAYLAND_DISPLAY"));
    EXPECT_TRUE(AppearsWithin(SettingsFile(), program));
    EXPECT_TRUE(program.Running());
    ASSERT_TRUE(program.Terminate());
    EXPECT_EQ(program.ExitCode(), 0);
}

TEST_F(CommandLineTest, AFileIsOpenedAsIfChosen) {
    const fs::path driveP = prefix_.AddDrive('p');
    prefix_.WriteFile(driveP / "Projects" / "tool.ini", "[tool]\r\nk=v\r\n");
    prefix_.WriteFile(driveP / ".hidden.cfg", "[x]\r\ny=z\r\n");
    struct Case {
        const char* what;
        QStringList arguments;
        QString workingDirectory;
        std::string opened;  // the recent path saved at the end
    };
    const QString windows = QString::fromStdString(prefix_.WindowsDir().string());
    const Case cases[] = {
        {"absolute host path", {windows + "/SYSTEM.INI"}, {}, "C:\\WINDOWS\\SYSTEM.INI"},
        {"host path, relative", {"system.ini"}, windows, "C:\\WINDOWS\\SYSTEM.INI"},
        {"DOS path", {"c:\\windows\\system.ini"}, {}, "C:\\WINDOWS\\SYSTEM.INI"},
        {"on the drive with the longest root",
         {QString::fromStdString((driveP / "Projects" / "tool.ini").string())},
         {},
         "P:\\PROJECTS\\TOOL.INI"},
        {"not in the files list", {"P:\\.hidden.cfg"}, {}, "P:\\.HIDDEN.CFG"},
        {"after --", {"--", windows + "/SYSTEM.INI"}, {}, "C:\\WINDOWS\\SYSTEM.INI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(SettingsFile());
        ProgramProcess program(Launch().Args(c.arguments).In(c.workingDirectory));
        ASSERT_TRUE(AppearsWithin(SettingsFile(), program));
        ASSERT_TRUE(program.Terminate());
        EXPECT_EQ(program.ExitCode(), 0);
        EXPECT_EQ(LastPath(), c.opened);
        EXPECT_EQ(program.Errors(), "");
    }
}

// The path message, and the program runs on from the Windows directory as usual.
TEST_F(CommandLineTest, AFileThatIsMissingOrOnNoDriveGetsThePathMessage) {
    const fs::path outside = prefix_.Root() / "outside.ini";
    prefix_.WriteFile(outside, "[a]\r\nb=c\r\n");
    fs::remove(prefix_.Prefix() / "dosdevices" / "z:");  // nothing outside C: is on a drive
    const QString windows = QString::fromStdString(prefix_.WindowsDir().string());
    for (const QString& file :
         {windows + "/MISSING.INI", QStringLiteral("C:\\NOWHERE\\X.INI"),
          QStringLiteral("Q:\\X.INI"), windows, QString::fromStdString(outside.string())}) {
        SCOPED_TRACE(file.toStdString());
        fs::remove(SettingsFile());
        ProgramProcess program(Launch().Args({file}));
        ASSERT_TRUE(program.ErrorsShow(kPathError)) << program.Errors();
        EXPECT_TRUE(program.Running());
        ASSERT_TRUE(program.Terminate());
        EXPECT_EQ(program.ExitCode(), 0);
        EXPECT_EQ(LastPath(), "C:\\WINDOWS\\WIN.INI");  // as after a start without FILE
    }
}

TEST_F(CommandLineTest, AFileIsHandedToTheRunningCopy) {
    ProgramProcess first;
    ASSERT_TRUE(AppearsWithin(SettingsFile(), first));

    ProgramProcess second(
        Launch().Args({"system.ini"}).In(QString::fromStdString(prefix_.WindowsDir().string())));
    ASSERT_TRUE(second.Finished());
    EXPECT_EQ(second.ExitCode(), 0);
    EXPECT_EQ(second.Errors(), "");

    // One that names nothing gets the path message in the running copy, which runs on with
    // the file it had.
    ProgramProcess third(Launch().Args({"C:\\NOWHERE\\X.INI"}));
    ASSERT_TRUE(third.Finished());
    EXPECT_EQ(third.ExitCode(), 0);
    EXPECT_TRUE(first.ErrorsShow(kPathError));

    EXPECT_TRUE(first.Running());
    ASSERT_TRUE(first.Terminate());
    EXPECT_EQ(first.ExitCode(), 0);
    EXPECT_EQ(LastPath(), "C:\\WINDOWS\\SYSTEM.INI");
}

}  // namespace
