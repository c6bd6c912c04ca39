// The five lists of the real main window when they drop, and the mouse wheel over them.
#include <string>
#include <vector>

#include <QAbstractItemView>
#include <QApplication>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include "app/command_ids.h"
#include "app/drop_down_list.h"
#include "app/main_window.h"
#include "support/gui/main_window_fixture.h"

namespace {

using namespace app::ids;

// Replaces a list's entries with twenty-six known ones, then checks how the list drops and what
// the wheel does to it closed and open. Both tests refill the list and select an index first, so
// the results don't depend on which files or drives the window found. The wheel is sent as a plain
// event to the widget under test, and the outcome is read back from the list's selection and its
// scroll bar.
class DroppedListTest : public MainWindowFixture {
  protected:
    // Twenty-six entries, as many as drive letters.
    static std::vector<std::string> Letters() {
        std::vector<std::string> entries;
        for (char c = 'a'; c <= 'z'; ++c) {
            entries.push_back(std::string("[-") + c + "-]");
        }
        return entries;
    }

    // sendEvent handles the event before it returns, so callers can check the result on the next
    // line. A notch is 120, and a negative delta turns the wheel toward the user, which scrolls
    // down.
    static void Wheel(QWidget* target, int delta) {
        const QPointF at(target->width() / 2.0, target->height() / 2.0);
        QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
    }
};

TEST_F(DroppedListTest, ListsDropBelowTheirBoxAtTheirOwnHeightWithAScrollBar) {
    app::MainWindow& w = StartWindow(true);
    struct Case {
        int id;
        int height;
    };
    for (const Case c : {Case{IDC_DRIVES, 70}, Case{IDC_DIRS, 110}, Case{IDC_FILES, 110},
                         Case{IDC_SECTIONS, 100}, Case{IDC_KEYS, 100}}) {
        app::DropDownList& list = w.List(c.id);
        list.Empty();
        list.AppendAll(Letters());
        list.SelectIndex(0);
        list.showPopup();
        QWidget* popup = list.view()->window();
        ASSERT_TRUE(popup->isVisible()) << c.id;
        EXPECT_EQ(popup->height(), c.height) << c.id;
        EXPECT_EQ(popup->width(), list.width()) << c.id;
        EXPECT_EQ(popup->geometry().topLeft(), list.mapToGlobal(QPoint(0, list.height()))) << c.id;
        EXPECT_TRUE(list.view()->verticalScrollBar()->isVisible()) << c.id;
        // The entries fill the dropped list: no horizontal bar, no strip below them.
        EXPECT_FALSE(list.view()->horizontalScrollBar()->isVisible()) << c.id;
        // QRect::bottom() is the last row inside, so in a popup 70 high a view reaching the edge
        // ends at 69. The check accepts 66 or more, which leaves up to three rows for a frame.
        EXPECT_GE(list.view()->geometry().bottom(), popup->height() - 4) << c.id;
        list.hidePopup();
    }
}

TEST_F(DroppedListTest, TheWheelDoesNothingOverAClosedListAndScrollsAnOpenOne) {
    app::MainWindow& w = StartWindow(true);
    app::DropDownList& list = w.List(IDC_FILES);
    list.Empty();
    list.AppendAll(Letters());
    // Entry 5 has neighbours on both sides, so a step up or down would show. At entry 0 an upward
    // step would go unseen.
    list.SelectIndex(5);
    QSignalSpy chosen(&list, &QComboBox::activated);
    for (int delta : {120, -120, -360}) {
        Wheel(&list, delta);
        EXPECT_EQ(list.Selection(), 5) << delta;
    }
    EXPECT_EQ(chosen.count(), 0);

    list.SelectIndex(0);
    list.showPopup();
    QScrollBar* bar = list.view()->verticalScrollBar();
    ASSERT_TRUE(bar->isVisible());
    const int before = bar->value();
    Wheel(list.view()->viewport(), -120);
    EXPECT_GT(bar->value(), before);
    EXPECT_EQ(list.Selection(), 0);
    list.hidePopup();
}

}  // namespace
