/*
 * Tests a status strip with a message on the left and a prompt on the right: the texts of each
 * kind, where long texts are cut, how the strip is painted, and when its notice is shown to screen
 * readers. The fixture puts a bar of 510 by 20 pixels in a visible window; the tests set a status
 * and read back the texts or the grabbed pixels. The texts change at once but the notice comes
 * later, so the notice tests record Show events through an event filter and let earlier notices
 * pass before they start counting.
 */
#include "ui/status_bar.h"

#include <memory>
#include <string>
#include <vector>

#include <QAccessible>
#include <QDialog>
#include <QEvent>
#include <QStringDecoder>
#include <QTest>

#include "ui/message_dialog.h"
#include "ui_test_support.h"

namespace {

// Only a status kind is a status kind: neither a message code nor a bare number compiles here.
template <typename Kind>
concept ShowsStatus = requires(ui::StatusBar& bar, Kind k) {
    bar.ShowStatus(k);
};
// Checked while compiling, so a new overload that accepted an int would stop the build here.
static_assert(ShowsStatus<ui::StatusKind>);
static_assert(!ShowsStatus<ui::ErrorCode> && !ShowsStatus<ui::QuestionCode> && !ShowsStatus<int>);

class StatusBarTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        window_ = std::make_unique<QWidget>();
        window_->resize(530, 100);
        // The window is the parent and deletes the bar, so bar_ is a plain pointer that is valid
        // only as long as window_ lives.
        bar_ = new ui::StatusBar(window_.get());
        bar_->setGeometry(10, 60, 510, 20);
        window_->show();
    }

    std::unique_ptr<QWidget> window_;
    ui::StatusBar* bar_ = nullptr;
};

struct KindCase {
    ui::StatusKind kind;
    std::string what;
    std::string left;
    std::string right;
};

TEST_F(StatusBarTest, EachKindShowsItsTwoTexts) {
    // Kinds with fixed texts get a value too, to show that it is left out. For the others the dots
    // are added whatever the value is: one ending in a dot gives four dots, and an empty one
    // leaves the space before them.
    const KindCase cases[] = {
        {ui::STATUS_READY, "ignored", "Ready...", "Please continue."},
        {ui::STATUS_PROCESSING, "profile sections", "Processing profile sections...",
         "Please wait."},
        {ui::STATUS_PROCESSING, ".INI file backup.", "Processing .INI file backup....",
         "Please wait."},
        {ui::STATUS_PROCESSING, "", "Processing ...", "Please wait."},
        {ui::STATUS_CAUTION_WIN, "x", "Caution: Windows WIN.INI file loaded...",
         "Exercise care when editing."},
        {ui::STATUS_CAUTION_SYSTEM, "", "Caution: Windows SYSTEM.INI file loaded...",
         "Exercise care when editing."},
        {ui::STATUS_CAUTION_BOOT, "", "Caution: Windows NT BOOT.INI file loaded...",
         "Exercise care when editing."},
        {ui::STATUS_PENDING, "WIN.INI", "Changes pending to WIN.INI...", "Awaiting confirmation."},
        {ui::STATUS_CAUTION_MARK, "x", "Caution: UTF-8 file with byte order mark loaded...",
         "Windows misses its first section."},
        {ui::STATUS_DUPLICATE_SECTION, "[boot]", "Caution: more than one section [boot]...",
         "Programs read the first one."},
        {ui::STATUS_DUPLICATE_KEY, "shell", "Caution: more than one keyname shell...",
         "Programs read the first one."},
    };
    for (const KindCase& c : cases) {
        bar_->ShowStatus(c.kind, c.what);
        EXPECT_EQ(bar_->LeftText(), c.left) << static_cast<int>(c.kind) << " " << c.what;
        EXPECT_EQ(bar_->RightText(), c.right) << static_cast<int>(c.kind) << " " << c.what;
    }
}

TEST_F(StatusBarTest, UnknownKindsChangeNothing) {
    // Starts from a status with both texts set, so that a kind which cleared or replaced either of
    // them would be noticed.
    bar_->ShowStatus(ui::STATUS_PENDING, "CONTROL.INI");
    for (int kind : {0, 7, -1, 100}) {
        bar_->ShowStatus(static_cast<ui::StatusKind>(kind), "anything");
        EXPECT_EQ(bar_->LeftText(), "Changes pending to CONTROL.INI...") << kind;
        EXPECT_EQ(bar_->RightText(), "Awaiting confirmation.") << kind;
    }
}

TEST_F(StatusBarTest, ComposedTextIsCutAt81Characters) {
    bar_->ShowStatus(ui::STATUS_PROCESSING, std::string(90, 'x'));
    // "Processing " takes 11 of the 81 bytes, which leaves 70 for the value and none for the
    // closing dots.
    EXPECT_EQ(bar_->LeftText(), "Processing " + std::string(70, 'x'));

    // Exactly full: the closing dots are the last three of the 81.
    bar_->ShowStatus(ui::STATUS_PENDING, std::string(81 - 19 - 3, 'y'));
    // "Changes pending to " is 19 bytes, so 19 + 59 + 3 = 81 and the dots stand at 78 to 80.
    EXPECT_EQ(bar_->LeftText().size(), 81u);
    EXPECT_EQ(bar_->LeftText().substr(78), "...");

    // One y more, 60 in all, ends the value at byte 79, so only two of the three dots still fit.
    bar_->ShowStatus(ui::STATUS_PENDING, std::string(81 - 19 - 2, 'y'));
    EXPECT_EQ(bar_->LeftText().size(), 81u);
    EXPECT_EQ(bar_->LeftText().substr(79), "..");
}

TEST_F(StatusBarTest, CutNeverSplitsAUtf8Character) {
    // The single "a" puts the two-byte characters out of step with the limit: they start at byte
    // 12, so 34 of them end at 80 and the next would need bytes 80 and 81. It is dropped whole,
    // and the text ends at 80 instead of 81.
    std::string what = "a";
    for (int i = 0; i < 40; ++i) {
        what += "\xC3\xA9";  // é
    }
    bar_->ShowStatus(ui::STATUS_PROCESSING, what);
    const std::string& left = bar_->LeftText();
    EXPECT_EQ(left.size(), 80u);
    QStringDecoder utf8(QStringDecoder::Utf8);
    [[maybe_unused]] const QString decoded = utf8.decode(QByteArray::fromStdString(left));
    EXPECT_FALSE(utf8.hasError());

    // Bytes that are no UTF-8 are cut where they fall.
    bar_->ShowStatus(ui::STATUS_PROCESSING, std::string(90, '\xE9'));
    // E9 opens a three-byte character in UTF-8, but no continuation byte follows it here, so there
    // is no character to keep whole and the full 81 bytes are used.
    EXPECT_EQ(bar_->LeftText().size(), 81u);
}

TEST_F(StatusBarTest, CautionOnlyForTheThreeSystemFilesInAnyCase) {
    struct Case {
        const char* name;
        const char* left;
    };
    const Case cases[] = {
        {"WIN.INI", "Caution: Windows WIN.INI file loaded..."},
        {"win.ini", "Caution: Windows WIN.INI file loaded..."},
        {"system.ini", "Caution: Windows SYSTEM.INI file loaded..."},
        {"BOOT.INI", "Caution: Windows NT BOOT.INI file loaded..."},
        {"Boot.Ini", "Caution: Windows NT BOOT.INI file loaded..."},
    };
    for (const Case& c : cases) {
        // Reset before each name, or the caution of the previous case could pass for this one.
        bar_->ShowStatus(ui::STATUS_READY);
        bar_->ShowCaution(c.name);
        EXPECT_EQ(bar_->LeftText(), c.left) << c.name;
        EXPECT_EQ(bar_->RightText(), "Exercise care when editing.") << c.name;
    }
    // Only the whole name counts: one letter short, one letter more, a full path and an empty name
    // all leave the strip as it was.
    for (const char* name : {"CONTROL.INI", "WIN.IN", "XWIN.INI", "C:\\WINDOWS\\WIN.INI", ""}) {
        bar_->ShowStatus(ui::STATUS_READY);
        bar_->ShowCaution(name);
        EXPECT_EQ(bar_->LeftText(), "Ready...") << name;
    }
}

TEST_F(StatusBarTest, StatusTextsAreCutAt255) {
    // The right text is a single byte over the limit, which pins the cut to exactly 255. Texts set
    // directly have this limit, not the 81 of the composed ones.
    bar_->SetStatusTexts(std::string(300, 'l'), std::string(256, 'r'));
    EXPECT_EQ(bar_->LeftText(), std::string(255, 'l'));
    EXPECT_EQ(bar_->RightText(), std::string(255, 'r'));
}

TEST_F(StatusBarTest, PaintsASunkenGreyStrip) {
    bar_->ShowStatus(ui::STATUS_READY);
    const QImage image = Grab(*bar_);
    // The last column and row of the 510 by 20 strip, counted from 0.
    const int right = 509;
    const int bottom = 19;
    // Black on the left and top, white on the right and bottom.
    EXPECT_EQ(Pixel(image, 0, 0), kBlack);
    EXPECT_EQ(Pixel(image, 0, 10), kBlack);
    EXPECT_EQ(Pixel(image, 0, bottom), kBlack);
    EXPECT_EQ(Pixel(image, 250, 0), kBlack);
    EXPECT_EQ(Pixel(image, right - 1, 0), kBlack);
    // The corners show which edge wins: the right column is white from its very top, while the
    // left one stays black down to the bottom row.
    EXPECT_EQ(Pixel(image, right, 0), kWhite);
    EXPECT_EQ(Pixel(image, right, 10), kWhite);
    EXPECT_EQ(Pixel(image, 1, bottom), kWhite);
    EXPECT_EQ(Pixel(image, right, bottom), kWhite);
    EXPECT_EQ(Pixel(image, 250, 10), kGrey);  // between the two texts
}

// The columns and rows where text ink (anything darker than the grey) appears.
QRect InkBounds(const QImage& image, int x0, int x1) {
    // Starts as a null rectangle, which united with a pixel gives just that pixel; with no ink it
    // stays empty, and callers check for that.
    QRect bounds;
    // The first and last rows are left out because the black top border would count as ink.
    // Callers keep the side borders out through x0, which is included, and x1, which is not.
    for (int y = 1; y < image.height() - 1; ++y) {
        for (int x = x0; x < x1; ++x) {
            // The background grey of 192 is above the threshold, and so are the faintest smoothed
            // edges of letters, so the bounds can be slightly tighter than the glyphs.
            if (qGray(image.pixel(x, y)) < 128) {
                bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return bounds;
}

TEST_F(StatusBarTest, DrawsTheMessageLeftAndThePromptRightCentredInTheDisplayFont) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(14);
    bar_->SetStatusFont(font);
    bar_->ShowStatus(ui::STATUS_READY);
    const QImage image = Grab(*bar_);
    const QFontMetrics metrics(font);

    // The two ranges keep the texts apart: the message must lie wholly before column 200 and the
    // prompt wholly after 299 to be measured in full.
    const QRect left = InkBounds(image, 1, 200);
    ASSERT_FALSE(left.isEmpty());
    // A small range and not one column, since the ink of a letter need not begin exactly where the
    // text is placed.
    EXPECT_GE(left.left(), 5);
    EXPECT_LE(left.left(), 7);
    const QRect right = InkBounds(image, 300, 509);
    ASSERT_FALSE(right.isEmpty());
    EXPECT_LE(right.right(), 509 - 5);
    EXPECT_GE(right.right(), 509 - 8);

    // Vertically within the cell that starts at d = 20 / 2 - h / 2.
    const int top = 10 - metrics.height() / 2;
    // With a font height of 16, for example, top is 10 - 8 = 2 and the ink has to stay within rows
    // 2 to 17.
    EXPECT_GE(left.top(), top);
    EXPECT_LT(left.bottom(), top + metrics.height());
}

TEST_F(StatusBarTest, NewFontIsKeptAndUsed) {
    bar_->ShowStatus(ui::STATUS_READY);
    // No font is reported until one has been set, although the strip already draws its text.
    EXPECT_FALSE(bar_->StatusFont().has_value());
    const QRect before = InkBounds(Grab(*bar_), 1, 200);
    QFont big(QStringLiteral("Liberation Sans"));
    big.setPixelSize(16);
    big.setBold(true);
    bar_->SetStatusFont(big);
    ASSERT_TRUE(bar_->StatusFont().has_value());
    EXPECT_EQ(*bar_->StatusFont(), big);
    const QRect after = InkBounds(Grab(*bar_), 1, 200);
    EXPECT_GT(after.width(), before.width());
}

}  // namespace

// A command sets several statuses in a row among the changes of every list; a screen reader
// flooded with events drops notifications, so the strip's notice is shown once, after the
// command, with the last status, while the strip itself shows each status at once.
TEST_F(StatusBarTest, StatusesOfOneCommandAreAnnouncedOnceWithTheLast) {
    auto* notice = bar_->findChild<ui::StatusNotice*>();
    ASSERT_NE(notice, nullptr);
    // Notes the accessible name at the moment of each Show event, as that is what a reader would
    // find then. Returning false lets the event go on to the notice.
    struct Shows : QObject {
        std::vector<std::string> names;
        bool eventFilter(QObject* object, QEvent* event) override {
            if (event->type() == QEvent::Show) {
                QAccessibleInterface* i = QAccessible::queryAccessibleInterface(object);
                names.push_back(i != nullptr ? i->text(QAccessible::Name).toStdString() : "");
            }
            return false;
        }
    } shows;
    notice->installEventFilter(&shows);
    // Gives anything still due from the set-up time to appear, so that clear() leaves only the
    // events of this test.
    QTest::qWait(500);
    shows.names.clear();

    bar_->ShowStatus(ui::STATUS_PROCESSING, "profile sections");
    EXPECT_EQ(bar_->LeftText(), "Processing profile sections...");
    bar_->ShowStatus(ui::STATUS_DUPLICATE_SECTION, "[a]");
    bar_->ShowStatus(ui::STATUS_READY);
    EXPECT_EQ(bar_->LeftText(), "Ready...");
    // No event loop has run since the first ShowStatus, so the notice is still waiting although
    // the strip has changed three times.
    EXPECT_TRUE(shows.names.empty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shows.names.empty(); }));
    // The wait above ends at the first notice; this one leaves time for a second, which would make
    // the comparison fail.
    QTest::qWait(300);
    EXPECT_EQ(shows.names, std::vector<std::string>{"Ready... Please continue."});

    // A status set by itself later is announced too, and an emptied strip is not.
    shows.names.clear();
    bar_->SetStatusTexts("", "");
    QTest::qWait(300);
    EXPECT_TRUE(shows.names.empty());
    bar_->SetStatusTexts("Not found: x", "WIN.INI");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shows.names.empty(); }));
    EXPECT_EQ(shows.names, std::vector<std::string>{"Not found: x WIN.INI"});
}

// A command that goes on to a modal dialog announces its status as the dialog opens, before the
// dialog is activated and read, not from inside the dialog's wait.
TEST_F(StatusBarTest, AModalDialogAnnouncesThePendingStatusFirst) {
    auto* notice = bar_->findChild<ui::StatusNotice*>();
    ASSERT_NE(notice, nullptr);
    std::vector<std::string> order;
    struct Shows : QObject {
        // One filter watches both the notice and the dialog and writes to a single list, which is
        // what makes their order visible.
        std::vector<std::string>* order = nullptr;
        bool eventFilter(QObject* object, QEvent* event) override {
            if (event->type() == QEvent::Show) {
                order->push_back(object->objectName().toStdString());
            }
            return false;
        }
    } shows;
    shows.order = &order;
    notice->setObjectName(QStringLiteral("notice"));
    notice->installEventFilter(&shows);
    QTest::qWait(300);
    order.clear();

    bar_->ShowStatus(ui::STATUS_PENDING, "WIN.INI");
    QDialog dialog(window_.get());
    dialog.setObjectName(QStringLiteral("dialog"));
    dialog.installEventFilter(&shows);
    dialog.setModal(true);
    dialog.show();
    // Checked straight after show(), before any event loop runs, so the notice can only have come
    // from the opening of the dialog. The dialog's own Show event is logged just ahead of it.
    EXPECT_EQ(order, (std::vector<std::string>{"dialog", "notice"}));
    dialog.hide();
    QTest::qWait(300);
    // Still two: the notice given early must not come again once its usual delay has passed.
    EXPECT_EQ(order.size(), 2u);
}
