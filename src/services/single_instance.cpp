#include "services/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <cerrno>
#include <filesystem>
#include <system_error>

namespace services {

namespace {

constexpr char kActivate[] = "activate\n";
constexpr char kDone[] = "done\n";
constexpr int kConnectMs = 2000;
constexpr int kReplyMs = 5000;
constexpr int kRetryMs = 20;

// Where the prefix lies, by the same rule as the DOS layer, but without creating it: a copy
// that only hands over must leave no trace.
std::filesystem::path PrefixLocation() {
    namespace fs = std::filesystem;
    fs::path path;
    if (const QByteArray prefix = qgetenv("QUINTELL_PREFIX"); !prefix.isEmpty()) {
        path = prefix.toStdString();
    } else if (const QByteArray data = qgetenv("XDG_DATA_HOME"); !data.isEmpty()) {
        path = fs::path(data.toStdString()) / "ini-quintell";
    } else {
        path = fs::path(qgetenv("HOME").toStdString()) / ".local/share/ini-quintell";
    }
    std::error_code ec;
    fs::path canonical = fs::weakly_canonical(fs::absolute(path, ec), ec);
    return ec ? path.lexically_normal() : canonical;
}

}  // namespace

SingleInstance::SingleInstance(QString serverName, QObject* parent)
    : QObject(parent), serverName_(std::move(serverName)) {}

SingleInstance::~SingleInstance() {
    if (lockFd_ >= 0) {
        ::close(lockFd_);  // releases the lock; the file stays for the next copy
    }
}

QString SingleInstance::DefaultServerName() {
    const QByteArray prefix = QByteArray::fromStdString(PrefixLocation().string());
    const QByteArray digest =
        QCryptographicHash::hash(prefix, QCryptographicHash::Sha256).toHex().left(20);
    return QStringLiteral("quintell-%1-%2").arg(getuid()).arg(QString::fromLatin1(digest));
}

bool SingleInstance::HandOver() {
    QLocalSocket socket;
    // The lock's holder may be a moment away from listening.
    for (int waited = 0;; waited += kRetryMs) {
        socket.connectToServer(serverName_);
        if (socket.waitForConnected(kConnectMs)) {
            break;
        }
        socket.abort();
        if (waited >= kConnectMs) {
            return false;
        }
        QThread::msleep(kRetryMs);
    }
    socket.write(kActivate);
    socket.waitForBytesWritten(kConnectMs);
    // The running copy answers once its window is up front; this copy ends either way.
    while (!socket.canReadLine() && socket.waitForReadyRead(kReplyMs)) {
    }
    socket.disconnectFromServer();
    return true;
}

bool SingleInstance::Listen() {
    if (lockFd_ < 0) {
        const QByteArray lockPath = QFile::encodeName(
            QDir(QDir::tempPath()).filePath(serverName_ + QStringLiteral(".lock")));
        const int fd = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (fd >= 0) {
            int locked = -1;
            do {
                locked = ::flock(fd, LOCK_EX | LOCK_NB);
            } while (locked != 0 && errno == EINTR);
            if (locked != 0) {
                const bool held = errno == EWOULDBLOCK;
                ::close(fd);
                if (held) {
                    return false;  // another copy runs, or is starting
                }
            } else {
                lockFd_ = fd;
            }
        }
    }
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::AcceptConnections);
    // Whatever is left on the name is from a copy that has ended: the lock was free.
    QLocalServer::removeServer(serverName_);
    server_->listen(serverName_);
    return true;
}

void SingleInstance::AcceptConnections() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        auto handle = [this, socket] {
            while (socket->canReadLine()) {
                if (socket->readLine() == kActivate) {
                    emit activationRequested();
                    socket->write(kDone);
                    socket->flush();
                }
            }
        };
        connect(socket, &QLocalSocket::readyRead, this, handle);
        handle();
    }
}

}  // namespace services
