// The backup copy before a write, and what happens when it cannot be made.
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <functional>
#include <string>
#include <utility>

#include <QGuiApplication>
#include <QLineEdit>

#include "edit_fixture.h"
#include "profile/file_utils.h"
#include "support/unprivileged.h"
#include "ui/dialog_base.h"
#include "ui/status_bar.h"

namespace {

constexpr std::string_view kFile = "[boot]\r\nshell=progman.exe\r\n";
constexpr std::string_view kSaved = "[boot]\r\nshell=winfile.exe\r\n";

class BackupTest : public EditFixture {
  protected:
    void SaveTyped(std::string_view value) {
        TypeNewValue(value);
        Press(app::ids::IDB_SAVE);
    }
};

TEST_F(BackupTest, TheExtensionFollowsTheSetting) {
    const struct {
        int setting;
        const char* backup;
    } cases[] = {{1, "C:\\WINDOWS\\CONTROL.BAK"},
                 {2, "C:\\WINDOWS\\CONTROL.DOC"},
                 {3, "C:\\WINDOWS\\CONTROL.TXT"},
                 {0, "C:\\WINDOWS\\CONTROL.BAK"},
                 {9, "C:\\WINDOWS\\CONTROL.BAK"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        Open(kFile);
        Switches(false, true);
        settings::Settings.BackupExtension = static_cast<std::int16_t>(c.setting);
        SaveTyped("winfile.exe");
        EXPECT_EQ(File(), kSaved);
        EXPECT_EQ(File(c.backup), kFile);
        EXPECT_EQ(State().BackupPath.view(), c.backup);
        EXPECT_EQ(DialogCount(), 0u);
        DeleteWindow();
        std::filesystem::remove(HostPath(c.backup));
    }
}

TEST_F(BackupTest, EachBackupReplacesTheLastOne) {
    Open(kFile);
    Switches(false, true);
    WriteDosFile(kControlBak, "an older file of that name, longer than the new backup\r\n");
    SaveTyped("winfile.exe");
    SaveTyped("notepad.exe");
    EXPECT_EQ(File(), "[boot]\r\nshell=notepad.exe\r\n");
    EXPECT_EQ(File(kControlBak), kSaved);
}

// Every command that writes copies the file first; when the copy cannot be made and the user
// answers "&NO", the command writes nothing.
TEST_F(BackupTest, EveryWritingCommandBacksUpFirst) {
    constexpr std::string_view kTwo =
        "[boot]\r\nshell=progman.exe\r\nload=\r\n[desktop]\r\nx=1\r\n";
    const auto typing = [](std::vector<std::pair<int, std::string>> fields) {
        return [fields = std::move(fields)](QDialog& dialog) {
            auto* base = qobject_cast<ui::DialogBase*>(&dialog);
            for (const auto& [id, text] : fields) {
                auto* edit =
                    base != nullptr ? qobject_cast<QLineEdit*>(base->Control(id)) : nullptr;
                EXPECT_NE(edit, nullptr) << id;
                if (edit != nullptr) {
                    edit->setText(QString::fromStdString(text));
                }
            }
            return 1;
        };
    };
    const struct {
        const char* name;
        int button;
        std::vector<std::pair<int, std::string>> typed;  // into its input dialog, if any
        std::string_view written;
    } commands[] = {
        {"save",
         app::ids::IDB_SAVE,
         {},
         "[boot]\r\nshell=winfile.exe\r\nload=\r\n[desktop]\r\nx=1\r\n"},
        {"delete section", app::ids::IDB_SECTION_DELETE, {}, "[desktop]\r\nx=1\r\n"},
        {"add section",
         app::ids::IDB_SECTION_NEW,
         {{1002, "fonts"}},
         "[boot]\r\nshell=progman.exe\r\nload=\r\n[desktop]\r\nx=1\r\n[fonts]\r\n"},
        {"delete key", app::ids::IDB_KEY_DELETE, {}, "[boot]\r\nload=\r\n[desktop]\r\nx=1\r\n"},
        {"add key",
         app::ids::IDB_KEY_NEW,
         {{1005, "Dev"}, {1006, "x"}},
         "[boot]\r\nshell=progman.exe\r\nload=\r\nDev=x\r\n[desktop]\r\nx=1\r\n"},
    };
    for (const auto& c : commands) {
        for (const bool copyFails : {false, true}) {
            SCOPED_TRACE(::testing::Message() << c.name << (copyFails ? ", copy fails" : ""));
            Open(kTwo);
            ASSERT_EQ(Selected(app::ids::IDC_KEYS), "shell");
            Switches(false, true);
            if (copyFails) {
                Prefix().MakeDir(HostPath(kControlBak));
            }
            TypeNewValue("winfile.exe");
            if (!c.typed.empty()) {
                Answers().Answer(typing(c.typed));
            }
            if (copyFails) {
                Answers().Answer(2);  // do not write without a backup
            }
            const std::size_t before = DialogCount();
            Press(c.button);
            if (copyFails) {
                ASSERT_EQ(DialogCount(), before + (c.typed.empty() ? 1 : 2));
                EXPECT_EQ(Title(DialogCount() - 1), "Backup File Creation Error");
                EXPECT_EQ(File(), kTwo);
            } else {
                EXPECT_EQ(DialogCount(), before + (c.typed.empty() ? 0 : 1));
                EXPECT_EQ(File(kControlBak), kTwo);
                EXPECT_EQ(File(), c.written);
            }
            DeleteWindow();
            std::filesystem::remove(HostPath(kControlBak));
        }
    }
}

// A private file's backup is as private: 0600 stays 0600, and an older backup left open to
// everyone is narrowed.
TEST_F(BackupTest, ThePrivateFilesBackupIsPrivate) {
    for (const bool earlier : {false, true}) {
        SCOPED_TRACE(earlier ? "over an open backup" : "a new backup");
        Open(kFile);
        ::chmod(HostPath(kControlIni).c_str(), 0600);
        if (earlier) {
            WriteDosFile(kControlBak, "an older backup");
            ::chmod(HostPath(kControlBak).c_str(), 0644);
        }
        Switches(false, true);
        SaveTyped("winfile.exe");
        EXPECT_EQ(File(kControlBak), kFile);
        struct stat st {};
        ASSERT_EQ(::stat(HostPath(kControlBak).c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        EXPECT_EQ(DialogCount(), 0u);
        DeleteWindow();
        std::filesystem::remove(HostPath(kControlBak));
    }
}

// Records what the status strip paints, and whether the wait cursor is up at that moment.
class PaintWatcher : public QObject {
  public:
    explicit PaintWatcher(ui::StatusBar& bar) : bar_(bar) { bar.installEventFilter(this); }
    std::vector<std::string> painted;
    std::vector<bool> waiting;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == &bar_ && event->type() == QEvent::Paint) {
            painted.push_back(bar_.LeftText());
            const QCursor* cursor = QGuiApplication::overrideCursor();
            waiting.push_back(cursor != nullptr && cursor->shape() == Qt::WaitCursor);
        }
        return false;
    }

  private:
    ui::StatusBar& bar_;
};

TEST_F(BackupTest, TheWaitCursorAndTheProcessingMessageCoverTheCopy) {
    WriteDosFile(kControlIni, kFile);
    StartWindow(true);
    ASSERT_TRUE(ChooseFile("CONTROL.INI"));
    Switches(false, true);
    TypeNewValue("winfile.exe");
    PaintWatcher watcher(Window().Status());
    Press(app::ids::IDB_SAVE);
    ASSERT_EQ(File(kControlBak), kFile);
    const auto processing = std::find(watcher.painted.begin(), watcher.painted.end(),
                                      "Processing .INI file backup....");
    ASSERT_NE(processing, watcher.painted.end());
    EXPECT_TRUE(watcher.waiting[static_cast<std::size_t>(processing - watcher.painted.begin())]);
    ASSERT_NE(processing + 1, watcher.painted.end());
    EXPECT_EQ(*(processing + 1), "Ready...");
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// A backup path that names a directory cannot be created, for root as for anyone.
TEST_F(BackupTest, AFailedCopyAsksWhetherToWriteAnyway) {
    for (int answer : {1, 2}) {
        SCOPED_TRACE(answer);
        Open(kFile);
        Switches(false, true);
        Prefix().MakeDir(HostPath(kControlBak));
        std::string statusAtQuestion;
        bool cursorAtQuestion = true;
        Answers().Answer([&](QDialog&) {
            statusAtQuestion = StatusLeft() + "|" + StatusRight();
            cursorAtQuestion = QGuiApplication::overrideCursor() != nullptr;
            return answer;
        });
        const std::size_t before = DialogCount();
        SaveTyped("winfile.exe");

        ASSERT_EQ(DialogCount(), before + 1);
        EXPECT_EQ(Title(before), "Backup File Creation Error");
        EXPECT_EQ(ShownText(before, 1002), kBackupQuestion);
        EXPECT_EQ(statusAtQuestion, "Ready...|Please continue.");
        EXPECT_FALSE(cursorAtQuestion);
        EXPECT_EQ(State().BackupPath.view(), kControlBak) << "names the copy that failed";
        EXPECT_TRUE(std::filesystem::is_directory(HostPath(kControlBak)));
        if (answer == 1) {
            EXPECT_EQ(File(), kSaved);
            EXPECT_EQ(Text(app::ids::IDC_ORIGINAL), "winfile.exe");
        } else {
            EXPECT_EQ(File(), kFile);
            EXPECT_EQ(Text(app::ids::IDC_NEWVALUE), "winfile.exe") << "nothing reloaded";
            EXPECT_TRUE(Edit().isModified());
        }
        DeleteWindow();
        std::filesystem::remove(HostPath(kControlBak));
    }
}

// A backup name that is a symbolic link to the file itself would copy the file onto itself and
// then follow it through the write: no backup at all, so the question comes.
TEST_F(BackupTest, ABackupNameLeadingToTheFileItselfIsNoBackup) {
    Open(kFile);
    Switches(false, true);
    std::filesystem::create_symlink(HostPath(kControlIni).filename(), HostPath(kControlBak));
    Answers().Answer(2);
    SaveTyped("winfile.exe");
    ASSERT_EQ(DialogCount(), 1u);
    EXPECT_EQ(Title(0), "Backup File Creation Error");
    EXPECT_EQ(File(), kFile);
    EXPECT_TRUE(std::filesystem::is_symlink(HostPath(kControlBak)));
}

// A file larger than the free space of its drive (sparse, so it takes no room itself): the
// question comes at once, without the wait cursor, the processing message or any copy.
TEST_F(BackupTest, AFileLargerThanTheFreeSpaceIsNotCopied) {
    Open(kFile);
    Switches(false, true);
    const auto host = HostPath(kControlIni);
    constexpr std::uintmax_t kSize = 3ull << 30;  // beyond the 2 GB that free space reports
    std::filesystem::resize_file(host, kSize);
    Window().Status().ShowStatus(ui::STATUS_CAUTION_SYSTEM);
    std::string statusAtQuestion;
    bool cursorAtQuestion = true;
    Answers().Answer([&](QDialog&) {
        statusAtQuestion = StatusLeft();
        cursorAtQuestion = QGuiApplication::overrideCursor() != nullptr;
        return 2;
    });
    SaveTyped("winfile.exe");
    ASSERT_EQ(DialogCount(), 1u);
    EXPECT_EQ(Title(0), "Backup File Creation Error");
    EXPECT_EQ(statusAtQuestion, "Caution: Windows SYSTEM.INI file loaded...");
    EXPECT_FALSE(cursorAtQuestion);
    EXPECT_FALSE(Exists(kControlBak));
    EXPECT_EQ(std::filesystem::file_size(host), kSize);
    std::ifstream in(host, std::ios::binary);
    std::string head(kFile.size(), '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    EXPECT_EQ(head, kFile);
}

// A disk that fills up during the copy: with RLIMIT_FSIZE the backup cannot be written in
// full, and neither can the file itself. Both failures are told, and the file stays as it was.
class FullDiskTest : public BackupTest {
  protected:
    void Limit(rlim_t bytes) {
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved_), 0);
        rlimit small = saved_;
        small.rlim_cur = bytes;
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        limited_ = true;
    }
    void Unlimit() {
        if (limited_) {
            setrlimit(RLIMIT_FSIZE, &saved_);
            std::signal(SIGXFSZ, previousHandler_);
            limited_ = false;
        }
    }
    void TearDown() override { Unlimit(); }

  private:
    rlimit saved_{};
    void (*previousHandler_)(int) = SIG_DFL;
    bool limited_ = false;
};

TEST_F(FullDiskTest, AFailedCopyAndAFailedWriteAreBothReported) {
    std::string big = "[boot]\r\nshell=progman.exe\r\n";
    for (int i = 0; i < 200; ++i) {
        big += "key" + std::to_string(i) + "=some value to make the file larger\r\n";
    }
    Open(big);
    Switches(false, true);
    Answers().Answer(1).Answer(1);  // write anyway; then the write failure
    TypeNewValue("winfile.exe");
    Limit(4096);
    Press(app::ids::IDB_SAVE);
    Unlimit();

    ASSERT_EQ(DialogCount(), 2u);
    EXPECT_EQ(Title(0), "Backup File Creation Error");
    EXPECT_EQ(Title(1), "Target .INI Write Error");
    EXPECT_EQ(File(), big);
    EXPECT_FALSE(Exists(kControlBak)) << "no partial copy is left behind";
    EXPECT_EQ(Text(app::ids::IDC_ORIGINAL), "progman.exe") << "the reload shows the file";
}

}  // namespace

namespace {

// A drive whose root is a small file system that is full, with a larger one mounted below it,
// in a mount namespace of the child process alone (as an ordinary user, inside a user namespace
// of its own). Returns 77 where mounts cannot be made.
int WithMountBelowAFullDrive(const std::filesystem::path& drive, const std::function<int()>& body) {
    if (!EnterOwnMountNamespace() || ::mount("tmpfs", drive.c_str(), "tmpfs", 0, "size=16k") != 0) {
        return 77;
    }
    std::filesystem::create_directory(drive / "BIG");
    {
        std::ofstream fill(drive / "FILL", std::ios::binary);
        const std::string block(4096, 'f');
        for (int i = 0; i < 8 && fill; ++i) {
            fill << block << std::flush;
        }
    }
    if (::mount("tmpfs", (drive / "BIG").c_str(), "tmpfs", 0, "size=1m") != 0) {
        return 77;
    }
    return body();
}

}  // namespace

// The free space is that of the file system holding the file, not of the drive's root: a file
// on a roomy mount below a full root is backed up without a question.
TEST_F(BackupTest, FreeSpaceIsMeasuredWhereTheFileLies) {
    const std::filesystem::path drive = Prefix().AddDrive('d');
    std::string big = "[boot]\r\nshell=progman.exe\r\n";
    while (big.size() < 4096) {
        big += "key" + std::to_string(big.size()) + "=some value to make the file larger\r\n";
    }
    const int result = RunInChild([&] {
        return WithMountBelowAFullDrive(drive, [&] {
            if (profile::FreeSpaceKB('D') != 0 || profile::FreeSpaceKBAt("D:\\BIG\\X.INI") < 512) {
                return 10;  // not the file systems this test needs
            }
            WriteDosFile("D:\\BIG\\X.INI", big);
            StartWindow();
            if (!OpenFile("D:\\BIG\\X.INI")) {
                return 11;
            }
            Switches(false, true);
            TypeNewValue("winfile.exe");
            Press(app::ids::IDB_SAVE);
            if (DialogCount() != 0) {
                return 12;  // the false "Backup File Creation Error"
            }
            return File("D:\\BIG\\X.BAK") == big ? 0 : 13;
        });
    });
    if (result == 77) {
        GTEST_SKIP() << "no mount namespace for this process (nor a user namespace to make one in)";
    }
    EXPECT_EQ(result, 0);
}
