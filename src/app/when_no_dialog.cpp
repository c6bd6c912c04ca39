/*
 * Holds an action back by re-arming a single-shot timer while a modal widget is active.
 */
#include "app/when_no_dialog.h"

#include <utility>

#include <QApplication>
#include <QTimer>

namespace app {

namespace {

constexpr int kDialogPollMs = 100;

}  // namespace

void WhenNoDialogIsUp(QObject* context, std::function<void()> action) {
    if (QApplication::activeModalWidget() == nullptr) {
        action();
        return;
    }
    QTimer::singleShot(kDialogPollMs, context, [context, action = std::move(action)]() mutable {
        // Tests afresh, as another dialog may be up by now.
        WhenNoDialogIsUp(context, std::move(action));
    });
}

}  // namespace app
