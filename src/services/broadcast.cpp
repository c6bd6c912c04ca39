/*
 * Carries the profile layer's change notices to the program's windows as Qt events. The installed
 * adapter passes a notice to one of the two broadcast functions, which send a newly built event to
 * each top-level widget in turn through SendToTopLevels. Event type numbers are obtained from Qt
 * at first use and kept in two shared slots. As delivery is direct, the calls belong on the GUI
 * thread.
 */
#include "services/broadcast.h"

#include <utility>
#include <vector>

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include "profile/profile_target.h"
#include "ui/text_codec.h"

namespace services {

namespace {

QEvent::Type Registered(int& slot) {
    // Zero marks a slot not yet registered; keeping the number lets sender and receivers compare
    // the same type.
    if (slot == 0) {
        slot = QEvent::registerEventType();
    }
    return static_cast<QEvent::Type>(slot);
}

int winIniChangeType = 0;
int fontChangeType = 0;

// A window may close or delete another while handling a notice; guarded pointers skip the
// windows that are gone by their turn.
template <typename MakeEvent>
void SendToTopLevels(MakeEvent makeEvent) {
    std::vector<QPointer<QWidget>> windows;
    const QWidgetList topLevels = QApplication::topLevelWidgets();
    windows.reserve(static_cast<std::size_t>(topLevels.size()));
    for (QWidget* w : topLevels) {
        windows.emplace_back(w);
    }
    for (const QPointer<QWidget>& w : windows) {
        if (w) {
            auto event = makeEvent();
            QCoreApplication::sendEvent(w.data(), &event);
        }
    }
}

class QtProfileBroadcaster final : public profile::ProfileBroadcaster {
  public:
    void WinIniChanged(std::string_view section) override { BroadcastWinIniChange(section); }
    void FontChanged() override { BroadcastFontChange(); }
};

}  // namespace

WinIniChangeEvent::WinIniChangeEvent(QString section)
    : QEvent(EventType()), section_(std::move(section)) {}

QEvent::Type WinIniChangeEvent::EventType() {
    return Registered(winIniChangeType);
}

FontChangeEvent::FontChangeEvent() : QEvent(EventType()) {}

QEvent::Type FontChangeEvent::EventType() {
    return Registered(fontChangeType);
}

void BroadcastWinIniChange(std::string_view section) {
    const QString name = ui::BytesToDisplay(section);
    SendToTopLevels([&name] { return WinIniChangeEvent(name); });
}

void BroadcastFontChange() {
    SendToTopLevels([] { return FontChangeEvent(); });
}

void InstallProfileBroadcaster() {
    // Static because the profile layer keeps the bare pointer after this function returns.
    static QtProfileBroadcaster broadcaster;
    profile::SetProfileBroadcaster(&broadcaster);
}

}  // namespace services
