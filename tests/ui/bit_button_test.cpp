/*
 * Drives a ui::BitButton with mouse, keyboard, focus and enable changes, and checks its state, the
 * picture it draws and the command it sends. Each test starts from a shown, active window with two
 * buttons; input goes in through the fixture's helpers, and the outcome is read back as pixels and
 * as a count of signals. The command is posted on release, so the queued events must be delivered
 * before it can be counted.
 */
#include "ui/bit_button.h"

#include <memory>

#include <QApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>

#include "ui_test_support.h"

namespace {

constexpr int kId = 215;

// Holds the button under test and a second one that gives the focus somewhere else to go. The
// buttons are raw pointers because they are created with the window as their parent.
class BitButtonTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        window_ = std::make_unique<QWidget>();
        window_->resize(200, 100);
        // The last four numbers are the pictures: 900 disabled, 1012 up without focus, 2012
        // pressed, 3012 up with focus.
        button_ = new ui::BitButton(window_.get(), kId, 30, 40, 900, 1012, 2012, 3012);
        other_ = new ui::BitButton(window_.get(), 214, 80, 40, 900, 1011, 2011, 3011);
        window_->show();
        window_->activateWindow();
        // A widget has the keyboard focus only in an active window, so without this wait the
        // hasFocus checks could fail by timing.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
        spy_ = std::make_unique<QSignalSpy>(button_, &ui::BitButton::command);
    }

    // The commands that arrived once the queued ones have been delivered.
    int Fired() {
        // The count runs from SetUp on, so a second call in one test also includes what the first
        // one saw.
        QCoreApplication::sendPostedEvents();
        return static_cast<int>(spy_->count());
    }

    // The picture the button shows inside its frame equals the bitmap with this number.
    bool Shows(int bitmap) {
        // Cuts the one-pixel frame off the 27 by 21 button, leaving the 25 by 19 picture.
        const QImage shown = Grab(*button_).copy(1, 1, 25, 19);
        const QImage expected = QImage(QStringLiteral(":/bitmaps/%1.bmp").arg(bitmap))
                                    .convertToFormat(QImage::Format_RGB32);
        // A bitmap that fails to load gives a null image; it counts as a mismatch.
        return !expected.isNull() && shown == expected;
    }

    void Press(QPoint at = {5, 5}) { QTest::mousePress(button_, Qt::LeftButton, {}, at); }
    void Move(QPoint to) {
        // No button caused the event, but the left one is reported as held, as in a drag. Sending
        // it straight to the button lets points outside its rectangle reach it too.
        QMouseEvent move(QEvent::MouseMove, QPointF(to), button_->mapToGlobal(QPointF(to)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(button_, &move);
    }
    void Release(QPoint at = {5, 5}) { QTest::mouseRelease(button_, Qt::LeftButton, {}, at); }
    void Key(QEvent::Type type, bool autoRepeat = false) {
        // Built by hand so that a test can mark the event as an auto-repeat.
        QKeyEvent key(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "), autoRepeat);
        QApplication::sendEvent(button_, &key);
    }

    std::unique_ptr<QWidget> window_;
    ui::BitButton* button_ = nullptr;
    ui::BitButton* other_ = nullptr;
    std::unique_ptr<QSignalSpy> spy_;
};

TEST_F(BitButtonTest, SizesItselfToItsBitmapAndFrame) {
    // A 25 by 19 bitmap plus one pixel of frame on each side: 25 + 2 = 27 and 19 + 2 = 21.
    EXPECT_EQ(button_->geometry(), QRect(30, 40, 27, 21));
}

TEST_F(BitButtonTest, ClickFiresOnceAfterTheHandlerAndLeavesTheButtonFocusedAndUp) {
    Press();
    EXPECT_TRUE(button_->IsPressed());
    EXPECT_TRUE(button_->hasFocus());
    EXPECT_TRUE(Shows(2012));
    Release();
    EXPECT_EQ(spy_->count(), 0) << "the command is posted, not sent";
    EXPECT_FALSE(button_->IsPressed());
    ASSERT_EQ(Fired(), 1);
    EXPECT_EQ(spy_->at(0).at(0).toInt(), kId);
    EXPECT_TRUE(Shows(3012)) << "a click leaves the focused picture";
}

TEST_F(BitButtonTest, DragOffDrawsUpAndBackDrawsDownAndStillFires) {
    Press();
    Move({-5, 10});
    EXPECT_FALSE(button_->IsPressed());
    // Pressed and tracking are separate states: off the button the press is shown as lifted, but
    // the hold goes on, so moving back can press it again.
    EXPECT_TRUE(button_->IsTracking());
    EXPECT_TRUE(Shows(3012));
    Move({10, 10});
    EXPECT_TRUE(button_->IsPressed());
    EXPECT_TRUE(Shows(2012));
    Release({10, 10});
    EXPECT_EQ(Fired(), 1);
}

TEST_F(BitButtonTest, ReleaseOffTheButtonFiresNothingAndDrawsItUp) {
    Press();
    Move({60, 60});
    Release({60, 60});
    EXPECT_EQ(Fired(), 0);
    EXPECT_FALSE(button_->IsPressed());
    EXPECT_FALSE(button_->IsTracking());
    EXPECT_TRUE(Shows(3012));
}

TEST_F(BitButtonTest, MovesWithoutAPressDoNothing) {
    // The move claims a held left button although no press came first, so the button must go by
    // its own record of a press.
    Move({10, 10});
    EXPECT_FALSE(button_->IsPressed());
    Release();
    EXPECT_EQ(Fired(), 0);
}

TEST_F(BitButtonTest, SpaceBarWithAutoRepeatFiresOnceOnTheRealRelease) {
    button_->setFocus();
    Key(QEvent::KeyPress);
    EXPECT_TRUE(button_->IsPressed());
    EXPECT_TRUE(Shows(2012));
    // Repeated releases come between the repeated presses; neither kind may lift the button or
    // send a command.
    for (int i = 0; i < 5; ++i) {
        Key(QEvent::KeyRelease, true);
        Key(QEvent::KeyPress, true);
        Key(QEvent::KeyPress, true);
    }
    EXPECT_TRUE(button_->IsPressed());
    EXPECT_EQ(Fired(), 0);
    Key(QEvent::KeyRelease);
    EXPECT_FALSE(button_->IsPressed());
    ASSERT_EQ(Fired(), 1);
    EXPECT_EQ(spy_->at(0).at(0).toInt(), kId);
}

TEST_F(BitButtonTest, OtherKeysDoNothing) {
    button_->setFocus();
    QTest::keyClick(button_, Qt::Key_Return);
    QTest::keyClick(button_, Qt::Key_A);
    EXPECT_FALSE(button_->IsPressed());
    EXPECT_EQ(Fired(), 0);
}

TEST_F(BitButtonTest, MouseDuringASpaceBarPressOnlyRepaintsAndTheSpaceReleaseFires) {
    button_->setFocus();
    Key(QEvent::KeyPress);
    Press();
    // The space bar already holds the button, so the mouse press starts no tracking and its
    // release sends nothing.
    EXPECT_FALSE(button_->IsTracking());
    Release();
    EXPECT_EQ(Fired(), 0);
    EXPECT_TRUE(button_->IsPressed());
    Key(QEvent::KeyRelease);
    EXPECT_EQ(Fired(), 1);
}

TEST_F(BitButtonTest, SpaceDuringAMouseHoldChangesNothing) {
    Press();
    Key(QEvent::KeyPress);
    Key(QEvent::KeyRelease);
    EXPECT_EQ(Fired(), 0) << "the space release must not fire while the mouse holds the button";
    Release();
    EXPECT_EQ(Fired(), 1);
}

TEST_F(BitButtonTest, DisabledButtonIgnoresClicksAndTakesNoFocus) {
    // The focus starts on the other button, so the last check can show that the click did not move
    // it.
    other_->setFocus();
    button_->setEnabled(false);
    EXPECT_TRUE(Shows(900));
    Press();
    Release();
    EXPECT_EQ(Fired(), 0);
    EXPECT_FALSE(button_->IsPressed());
    EXPECT_FALSE(button_->hasFocus());
    EXPECT_TRUE(other_->hasFocus());
}

TEST_F(BitButtonTest, PicturesFollowFocusAndEnabledState) {
    other_->setFocus();
    EXPECT_TRUE(Shows(1012));
    button_->setFocus();
    EXPECT_TRUE(Shows(3012));
    other_->setFocus();
    EXPECT_TRUE(Shows(1012));
    button_->setEnabled(false);
    EXPECT_TRUE(Shows(900));
    button_->setEnabled(true);
    EXPECT_TRUE(Shows(1012));
}

TEST_F(BitButtonTest, FrameIsBlackOnAllFourSides) {
    const QImage image = Grab(*button_);
    for (int x = 0; x < 27; ++x) {
        EXPECT_EQ(Pixel(image, x, 0), kBlack) << x;
        EXPECT_EQ(Pixel(image, x, 20), kBlack) << x;
    }
    for (int y = 0; y < 21; ++y) {
        EXPECT_EQ(Pixel(image, 0, y), kBlack) << y;
        EXPECT_EQ(Pixel(image, 26, y), kBlack) << y;
    }
}

TEST_F(BitButtonTest, FocusLeavingDuringASpaceBarPressDropsIt) {
    button_->setFocus();
    Key(QEvent::KeyPress);
    other_->setFocus();
    EXPECT_FALSE(button_->IsPressed());
    EXPECT_TRUE(Shows(1012));
    // The focus is back before the space release arrives, so the press must have been forgotten,
    // not just hidden while the focus was away.
    button_->setFocus();
    Key(QEvent::KeyRelease);
    EXPECT_EQ(Fired(), 0);
}

TEST_F(BitButtonTest, DisablingDuringAMouseHoldLeavesAWorkingButton) {
    Press();
    button_->setEnabled(false);
    // Qt keeps mouse events from the handlers of a disabled widget, so the hold cannot count on
    // this release to end it.
    Release();
    button_->setEnabled(true);
    EXPECT_FALSE(button_->IsPressed());
    EXPECT_FALSE(button_->IsTracking());
    Press();
    Release();
    EXPECT_EQ(Fired(), 1);
}

TEST_F(BitButtonTest, DescriptionIsAccessibleNameAndTooltip) {
    button_->SetDescription(QStringLiteral("Save the new value"));
    EXPECT_EQ(button_->accessibleName(), QStringLiteral("Save the new value"));
    EXPECT_EQ(button_->toolTip(), QStringLiteral("Save the new value"));
}

TEST_F(BitButtonTest, ACommandOfADestroyedButtonIsDropped) {
    int received = 0;
    // Counted through the window, which outlives the button.
    QObject::connect(button_, &ui::BitButton::command, window_.get(),
                     [&received](int) { ++received; });
    Press();
    Release();
    // The delete falls between the posting of the command and its delivery.
    delete button_;
    button_ = nullptr;
    spy_.reset();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(received, 0);
}

}  // namespace
