#pragma once

#include <utility>

#include <QByteArray>
#include <QObject>
#include <QString>

class QLocalServer;

namespace services {

// What a new copy's HandOver came to.
enum class HandOverResult {
    kNotReached,    // no running copy answered the connection: none runs, or it is stuck
    kDone,          // the running copy took the request
    kNoReply,       // it was reached but gave no answer in time
    kOtherDisplay,  // it runs on another display and refused the request
};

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

    // Asks the running copy to open `file` (a host path made absolute or a DOS path, as
    // bytes; empty for none) and to come to the front, on `display` (DisplayIdentity() of
    // this copy; empty: whatever it runs on), completing the start-up `startupId` the desktop
    // gave this copy (empty for none). A copy that holds the lock but is not listening yet is
    // given a few seconds to start; its reply is waited for as long. The running copy answers
    // before it acts on the request, so a dialog it shows then does not hold this copy up.
    HandOverResult HandOver(const QByteArray& file = {}, const QByteArray& display = {},
                            const QByteArray& startupId = {});

    // The display the running copy shows its window on: a request from another one is
    // refused. Empty (the default): requests from any display are taken.
    void SetDisplay(QByteArray display) { display_ = std::move(display); }

    // Makes this the running copy: takes the lock and listens. False when another copy holds
    // the lock. Where no lock can be made at all (no runtime directory), the copy runs
    // unguarded and this answers true.
    bool Listen();

    const QString& ServerName() const { return serverName_; }
    QString LockPath() const;
    QString SocketPath() const;

  signals:
    // A new copy of the same user asked the running copy to open `file` (empty: none) and
    // to restore and raise its window, completing the start-up `startupId` (empty: none).
    // Emitted from the event loop after the new copy has had its answer, so a handler may
    // run dialogs of its own.
    void activationRequested(const QByteArray& file, const QByteArray& startupId);

  private:
    void AcceptConnections();

    QString serverName_;
    QString directory_;
    QByteArray display_;
    QLocalServer* server_ = nullptr;
    int lockFd_ = -1;
    // The runtime directory, open while the server listens, when the socket's path is too
    // long for a socket address: the socket is then bound and removed through
    // /proc/self/fd/N, a name short enough whatever the directory.
    int directoryFd_ = -1;
};

}  // namespace services
