#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace platform {

// One running copy per user and prefix. The running copy listens on a local socket named for
// the user and the prefix; a new copy that reaches it asks it to come to the front and ends.
class SingleInstance : public QObject {
    Q_OBJECT

  public:
    explicit SingleInstance(QString serverName, QObject* parent = nullptr);
    ~SingleInstance() override;

    // The name for this user and the prefix in use (QUINTELL_PREFIX or its default), so two
    // prefixes may each have a copy running.
    static QString DefaultServerName();

    // True when a running copy answered the connection: it has been asked to restore and
    // raise its window, and this copy should end. Waits at most a few seconds for its reply.
    bool HandOver();

    // Makes this the running copy. False when the name cannot be taken.
    bool Listen();

    const QString& ServerName() const { return serverName_; }

  signals:
    // A new copy asked the running copy to restore and raise its window.
    void activationRequested();

  private:
    void AcceptConnections();

    QString serverName_;
    QLocalServer* server_ = nullptr;
};

}  // namespace platform
