// Delivery of the WIN.INI change notices to the program's top-level windows.
#include "services/broadcast.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using services::FontChangeEvent;
using services::WinIniChangeEvent;

// Appends one line per notice to a log that several windows share, which is how a test sees who
// was told and how often. The log is not owned and must outlive the windows.
class Recorder : public QWidget {
  public:
    explicit Recorder(std::vector<std::string>* log, std::string name)
        : log_(log), name_(std::move(name)) {}
    std::function<void()> onNotice;

  protected:
    bool event(QEvent* event) override {
        if (event->type() == WinIniChangeEvent::EventType()) {
            log_->push_back(name_ + ": " +
                            static_cast<WinIniChangeEvent*>(event)->Section().toStdString());
            // Runs after the entry is logged, so a callback that deletes the other window still
            // leaves this window's line behind.
            if (onNotice) {
                onNotice();
            }
        } else if (event->type() == FontChangeEvent::EventType()) {
            log_->push_back(name_ + ": fonts changed");
        }
        return QWidget::event(event);
    }

  private:
    std::vector<std::string>* log_;
    std::string name_;
};

TEST(Broadcast, EveryTopLevelWindowHearsEachNoticeBeforeTheCallReturns) {
    std::vector<std::string> log;
    Recorder shown(&log, "shown");
    Recorder hidden(&log, "hidden");
    shown.show();
    // A child is no top-level window and hears nothing.
    Recorder child(&log, "child");
    // Until this call the child is a top-level window itself. It is declared after its parent so
    // that it is destroyed first; otherwise the parent would delete an object on the stack.
    child.setParent(&shown);

    services::BroadcastWinIniChange("Desktop");
    // Sorting keeps the expectation free of the order in which the windows are told.
    std::sort(log.begin(), log.end());
    EXPECT_EQ(log, (std::vector<std::string>{"hidden: Desktop", "shown: Desktop"}));

    log.clear();
    services::BroadcastFontChange();
    std::sort(log.begin(), log.end());
    EXPECT_EQ(log, (std::vector<std::string>{"hidden: fonts changed", "shown: fonts changed"}));
}

TEST(Broadcast, TheSectionNameKeepsItsBytes) {
    std::vector<std::string> log;
    Recorder window(&log, "w");
    services::BroadcastWinIniChange("Schrift\xc3\xa4rten");
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "w: Schrift\xc3\xa4rten");
}

TEST(Broadcast, AWindowClosedByAnotherWhileHandlingIsPassedOver) {
    std::vector<std::string> log;
    auto* first = new Recorder(&log, "first");
    auto* second = new Recorder(&log, "second");
    // A QPointer turns null when its widget is deleted, and the callbacks read it only when they
    // run.
    QPointer<Recorder> a(first);
    QPointer<Recorder> b(second);
    // Whichever hears first deletes the other, which then must not be sent anything.
    first->onNotice = [&b] { delete b.data(); };
    second->onNotice = [&a] { delete a.data(); };
    services::BroadcastWinIniChange("windows");
    EXPECT_EQ(log.size(), 1u);
    EXPECT_NE(a.isNull(), b.isNull());
    // One of the two pointers is null by now, and deleting null does nothing, so this frees just
    // the survivor.
    delete a.data();
    delete b.data();
}

}  // namespace
