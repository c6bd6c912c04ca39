#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

namespace services {

// One running copy per user and prefix. The running copy holds a lock named for the user and
// the prefix and listens on a local socket of the same name; a new copy that finds the lock
// taken asks the holder to come to the front and ends. The lock, not the socket, decides:
// two copies started at the same moment cannot both win it, and the system drops it when
// its holder ends in any way.
class SingleInstance : public QObject {
    Q_OBJECT

  public:
    explicit SingleInstance(QString serverName, QObject* parent = nullptr);
    ~SingleInstance() override;

    // The name for this user and the prefix in use (QUINTELL_PREFIX or its default), so two
    // prefixes may each have a copy running.
    static QString DefaultServerName();

    // True when a running copy answered the connection: it has been asked to restore and
    // raise its window, and this copy should end. A copy that holds the lock but is not
    // listening yet is given a few seconds to start; its reply is waited for as long.
    bool HandOver();

    // Makes this the running copy: takes the lock and listens. False when another copy holds
    // the lock. Where no lock can be made at all (no usable temporary directory), the copy
    // runs unguarded and this answers true.
    bool Listen();

    const QString& ServerName() const { return serverName_; }

  signals:
    // A new copy asked the running copy to restore and raise its window.
    void activationRequested();

  private:
    void AcceptConnections();

    QString serverName_;
    QLocalServer* server_ = nullptr;
    int lockFd_ = -1;
};

}  // namespace services
