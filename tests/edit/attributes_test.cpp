// The checks every writing command makes before it asks or writes anything, and a write that
// fails after them.
#include <sys/resource.h>

#include <csignal>

#include <QLineEdit>

#include "edit_fixture.h"
#include "ui/dialog_base.h"

namespace {

// Tests compare the file with this text byte for byte, so the CRLF endings count. k must stay the
// first key of the first section, because OpenRecent expects it to be selected after loading.
constexpr std::string_view kFile = "[a]\r\nk=v\r\nj=w\r\n\r\n[b]\r\nx=y\r\n";

// Both refusal tests loop over this list; the failed-write test keeps its own table because some
// commands there also need typed input.
constexpr int kWritingCommands[] = {app::ids::IDB_SAVE, app::ids::IDB_SECTION_DELETE,
                                    app::ids::IDB_SECTION_NEW, app::ids::IDB_KEY_DELETE,
                                    app::ids::IDB_KEY_NEW};

class AttributeTest : public EditFixture {
  protected:
    // Opens the file through the recent-files menu, the way a hidden file is reached.
    void OpenRecent(std::string_view dosPath) {
        WriteDosFile(dosPath, kFile);
        StartWindow();
        // CM_RECENT_1 opens slot 0, so the path has to be in place before the press.
        settings::RecentPaths[0] = dosPath;
        Press(app::ids::CM_RECENT_1);
        ASSERT_EQ(Selected(app::ids::IDC_KEYS), "k");
        // The second switch turns backups on, so a missing .BAK afterwards shows that the command
        // stopped before copying.
        Switches(true, true);
        TypeNewValue("changed");
    }
    // Clears all three write bits and keeps the others: 0644 becomes 0444. It runs after
    // OpenRecent, so the file is loaded while writable and the command has to notice the change
    // itself.
    void MakeReadOnly(std::string_view dosPath) {
        std::filesystem::permissions(HostPath(dosPath),
                                     std::filesystem::perms::owner_write |
                                         std::filesystem::perms::group_write |
                                         std::filesystem::perms::others_write,
                                     std::filesystem::perm_options::remove);
    }
};

TEST_F(AttributeTest, AFileThatMayNotBeEditedIsRefusedByEveryCommand) {
    const struct {
        const char* what;
        const char* path;
        bool readOnly;
        const char* text;
    } cases[] = {
        {"read-only", "C:\\WINDOWS\\CONTROL.INI", true, kReadOnlyText},
        {"hidden", "C:\\WINDOWS\\.HIDDEN.INI", false, kNotArchiveText},
        // The read-only test comes first.
        {"hidden and read-only", "C:\\WINDOWS\\.HIDDEN.INI", true, kReadOnlyText},
    };
    for (const auto& c : cases) {
        for (int command : kWritingCommands) {
            SCOPED_TRACE(::testing::Message() << c.what << ", command " << command);
            OpenRecent(c.path);
            if (c.readOnly) {
                MakeReadOnly(c.path);
            }
            Answers().Answer(1);
            const std::size_t before = DialogCount();
            Press(command);
            ASSERT_EQ(DialogCount(), before + 1) << "the refusal only";
            EXPECT_EQ(Title(before), "Target .INI Attribute Error");
            EXPECT_EQ(ShownText(before, 1002), c.text);
            EXPECT_EQ(File(c.path), kFile);
            EXPECT_FALSE(Exists("C:\\WINDOWS\\CONTROL.BAK"));
            EXPECT_FALSE(Exists("C:\\WINDOWS\\.HIDDEN.BAK"));
            DeleteWindow();
            // Unlinking depends on the directory's permissions, not the file's, so this works for
            // the read-only cases too and the next round starts with a fresh file.
            std::filesystem::remove(HostPath(c.path));
        }
    }
}

TEST_F(AttributeTest, AVanishedFileIsPassedOverBySaveAndRefusedByTheOthers) {
    for (int command : kWritingCommands) {
        SCOPED_TRACE(command);
        OpenRecent(kControlIni);
        std::filesystem::remove(HostPath(kControlIni));
        const bool save = command == app::ids::IDB_SAVE;
        // Save shows no dialog here, so an answer is queued only for the other four commands.
        if (!save) {
            Answers().Answer(1);
        }
        const std::size_t before = DialogCount();
        Press(command);
        ASSERT_EQ(DialogCount(), before + (save ? 0 : 1));
        if (!save) {
            EXPECT_EQ(ShownText(before, 1002), kNotArchiveText);
        }
        EXPECT_FALSE(Exists(kControlIni)) << "nothing creates the file again";
        EXPECT_FALSE(Exists(kControlBak));
        DeleteWindow();
    }
}

// RLIMIT_FSIZE below the file's size: the profile functions cannot write the file again.
TEST_F(AttributeTest, AWriteThatFailsIsToldAndLeavesTheFileAsItWas) {
    // The filler lands in [b], the last section, so the file stays well above the 1024-byte limit
    // even when the command deletes all of [a].
    std::string big(kFile);
    for (int i = 0; i < 100; ++i) {
        big += "filler" + std::to_string(i) + "=a value to make the file larger than the limit\r\n";
    }
    WriteDosFile(kControlIni, big);
    StartWindow();
    ASSERT_TRUE(ChooseFile("CONTROL.INI"));
    Switches(false, false);

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Only the soft limit drops; the hard limit stays, so the process may raise it again without
    // privileges.
    small.rlim_cur = 1024;
    // By default SIGXFSZ ends the process. Once ignored, the oversized write fails with EFBIG and
    // the program can report it.
    auto* previous = std::signal(SIGXFSZ, SIG_IGN);

    const struct {
        int command;
        std::vector<std::string> typed;  // edit 1002, or 1005 and 1006
    } cases[] = {
        {app::ids::IDB_SAVE, {}},
        {app::ids::IDB_SECTION_DELETE, {}},
        {app::ids::IDB_SECTION_NEW, {"new"}},
        {app::ids::IDB_KEY_DELETE, {}},
        {app::ids::IDB_KEY_NEW, {"new", "1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        ASSERT_TRUE(ChooseSection("a"));
        TypeNewValue("changed");
        if (!c.typed.empty()) {
            Answers().Answer([&c](QDialog& dialog) {
                auto* base = qobject_cast<ui::DialogBase*>(&dialog);
                // One typed text goes into 1002; two, as in {"new", "1"}, go into 1005 and 1006.
                const int first = c.typed.size() == 1 ? 1002 : 1005;
                for (std::size_t i = 0; i < c.typed.size(); ++i) {
                    auto* edit =
                        qobject_cast<QLineEdit*>(base->Control(first + static_cast<int>(i)));
                    edit->setText(QString::fromStdString(c.typed[i]));
                }
                return 1;
            });
        }
        // Queued after any input dialog's answer, since this one is for the write error that comes
        // last.
        Answers().Answer(1);
        const std::size_t before = DialogCount();
        // The limit applies to every file this process writes, so it surrounds the press alone.
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        Press(c.command);
        setrlimit(RLIMIT_FSIZE, &saved);
        ASSERT_EQ(DialogCount(), before + (c.typed.empty() ? 1 : 2));
        EXPECT_EQ(Title(DialogCount() - 1), "Target .INI Write Error");
        EXPECT_EQ(File(), big);
        EXPECT_EQ(Selected(app::ids::IDC_SECTIONS), "[a]") << "the reload shows the file";
    }
    std::signal(SIGXFSZ, previous);
}

}  // namespace
