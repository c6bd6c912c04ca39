#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

class QLocalServer;

namespace services {

// One running copy per user and prefix. The running copy holds a lock named for the prefix
// and listens on a local socket of the same name, both in the user's runtime directory; a new
// copy that finds the lock taken hands its file over to the holder and ends. The lock, not the
// socket, decides: two copies started at the same moment cannot both win it, and the system
// drops it when its holder ends in any way.
class SingleInstance : public QObject {
    Q_OBJECT

  public:
    // `serverName` names the lock (serverName + ".lock") and the socket inside
    // RuntimeDirectory().
    explicit SingleInstance(QString serverName, QObject* parent = nullptr);
    // Closes the socket and removes the lock file while the lock is still held, so that
    // nothing of this copy is left behind.
    ~SingleInstance() override;

    // The name for the prefix in use (QUINTELL_PREFIX or its default), so two prefixes may
    // each have a copy running.
    static QString DefaultServerName();

    // Where the lock and the socket live: $XDG_RUNTIME_DIR when it is an absolute path to a
    // directory of this user closed to everyone else; otherwise a directory of this user with
    // mode 0700, $XDG_CACHE_HOME/ini-quintell/run-HOST (~/.cache when XDG_CACHE_HOME is
    // unset), created as needed. Never a directory other users may write. Empty when no such
    // directory can be had.
    static QString RuntimeDirectory();

    // RuntimeDirectory(), also made the process's XDG_RUNTIME_DIR when that does not name it
    // already, so that Qt's own runtime files go there too rather than into a directory of
    // /tmp. Called before the window system starts.
    static QString SettleRuntimeDirectory();

    // True when a running copy answered: it has been given `file` (a host path made absolute
    // or a DOS path, as bytes; empty for none) and asked to come to the front, and this copy
    // should end. A copy that holds the lock but is not listening yet is given a few seconds
    // to start; its reply is waited for as long.
    bool HandOver(const QByteArray& file = {});

    // Makes this the running copy: takes the lock and listens. False when another copy holds
    // the lock. Where no lock can be made at all (no runtime directory), the copy runs
    // unguarded and this answers true.
    bool Listen();

    const QString& ServerName() const { return serverName_; }
    QString LockPath() const;
    QString SocketPath() const;

  signals:
    // A new copy of the same user asked the running copy to open `file` (empty: none) and
    // to restore and raise its window.
    void activationRequested(const QByteArray& file);

  private:
    void AcceptConnections();

    QString serverName_;
    QString directory_;
    QLocalServer* server_ = nullptr;
    int lockFd_ = -1;
};

}  // namespace services
