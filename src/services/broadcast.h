#pragma once

#include <string_view>

#include <QEvent>
#include <QString>

// The change notices that follow a write to WIN.INI. Each notice is delivered synchronously
// (QCoreApplication::sendEvent) to every top-level window of the program, so the command that
// wrote goes on only once every window has handled it.
namespace services {

// WIN.INI changed; carries the name of the section that was written.
class WinIniChangeEvent : public QEvent {
  public:
    explicit WinIniChangeEvent(QString section);
    static QEvent::Type EventType();
    const QString& Section() const { return section_; }

  private:
    QString section_;
};

// The set of installed fonts may have changed (a write to the [fonts] section of WIN.INI).
class FontChangeEvent : public QEvent {
  public:
    FontChangeEvent();
    static QEvent::Type EventType();
};

// Sends WinIniChangeEvent(section) to every top-level window.
void BroadcastWinIniChange(std::string_view section);

// Sends FontChangeEvent to every top-level window.
void BroadcastFontChange();

// Makes the WIN.INI writes of the profile layer (profile/profile_target.h) deliver their
// notices through the two broadcasts above. Call once at start-up, before any command can
// write; calling it again changes nothing.
void InstallProfileBroadcaster();

}  // namespace services
