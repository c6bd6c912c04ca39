// A write that fails shows its fixed message, and says why under the "quintl.write" logging
// category when that is turned on.
#include <sys/resource.h>

#include <csignal>

#include <QLoggingCategory>
#include <QString>
#include <QStringList>

#include "edit_fixture.h"

namespace {

// Makes a real write fail by lowering the process's file size limit, then checks what reaches Qt's
// log. Both tests run the same failing deletion and differ only in whether the category is
// switched on first. A Qt message handler is a plain function with no object of its own, so the
// fixture lends it the list through this pointer, from SetUp until TearDown.
QStringList* g_logged = nullptr;

void Collect(QtMsgType, const QMessageLogContext& context, const QString& message) {
    if (g_logged != nullptr && qstrcmp(context.category, "quintl.write") == 0) {
        g_logged->append(message);
    }
}

class WriteReasonTest : public EditFixture {
  protected:
    void SetUp() override {
        EditFixture::SetUp();
        g_logged = &logged_;
        previous_ = qInstallMessageHandler(Collect);
    }
    void TearDown() override {
        qInstallMessageHandler(previous_);
        g_logged = nullptr;
        // Filter rules hold for the whole process. Emptying them keeps the rule of one test from
        // reaching the one that expects silence.
        QLoggingCategory::setFilterRules(QString());
        EditFixture::TearDown();
    }

    // Deletes the key with the file size limit below the file's size, so that the new contents
    // cannot be written.
    void DeleteKeyWithSmallFileLimit() {
        std::string big = "[a]\r\nk=v\r\nj=w\r\n";
        // The file comes to 4205 bytes, and 4200 without the line k=v, both well over the limit of
        // 1024 set below.
        for (int i = 0; i < 100; ++i) {
            big += "filler" + std::to_string(i) + "=a value to make the file larger\r\n";
        }
        Open(big);
        Switches(false, false);
        ASSERT_TRUE(ChooseSection("a"));
        ASSERT_TRUE(ChooseKey("k"));
        // This answers the error message, the one dialog expected: with the switches off the
        // deletion itself does not ask.
        Answers().Answer(1);
        rlimit saved{};
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
        rlimit small = saved;
        // Only the soft limit is lowered. Lowering the hard one could not be undone without
        // privileges.
        small.rlim_cur = 1024;
        // A write past the limit raises SIGXFSZ, which ends the process by default. Ignored, it
        // lets the write return the error "File too large" instead.
        auto* previous = std::signal(SIGXFSZ, SIG_IGN);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
        Press(app::ids::IDB_KEY_DELETE);
        // Limit and signal are put back before the checks, because a failed ASSERT leaves the
        // function at once.
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, previous);
        ASSERT_EQ(DialogCount(), 1u);
        EXPECT_EQ(Title(0), "Target .INI Write Error");
        EXPECT_EQ(File(), big);
    }

    QStringList logged_;
    QtMessageHandler previous_ = nullptr;
};

TEST_F(WriteReasonTest, TheReasonIsLoggedWhenTheCategoryIsOn) {
    QLoggingCategory::setFilterRules(QStringLiteral("quintl.write=true"));
    DeleteKeyWithSmallFileLimit();
    ASSERT_EQ(logged_.size(), 1) << logged_.join(u'\n').toStdString();
    const QString line = logged_.front();
    EXPECT_TRUE(line.contains(QStringLiteral("C:\\WINDOWS\\CONTROL.INI"))) << line.toStdString();
    EXPECT_TRUE(line.contains(QStringLiteral(": write: File too large (errno 27)")))
        << line.toStdString();
}

TEST_F(WriteReasonTest, NothingIsLoggedByDefault) {
    DeleteKeyWithSmallFileLimit();
    EXPECT_TRUE(logged_.isEmpty()) << logged_.join(u'\n').toStdString();
}

}  // namespace
