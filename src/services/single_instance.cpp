#include "services/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <array>
#include <cerrno>
#include <filesystem>
#include <system_error>

namespace services {

namespace {

constexpr char kActivate[] = "activate\n";
constexpr char kOpen[] = "open ";
constexpr char kDone[] = "done\n";
constexpr int kConnectMs = 2000;
constexpr int kReplyMs = 5000;
constexpr int kRetryMs = 20;
constexpr int kLockAttempts = 8;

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

// A directory (not a link to one) of this user that nobody else may enter or write.
bool IsPrivateDirectory(const QByteArray& path) {
    struct stat st {};
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
           (st.st_mode & 077) == 0;
}

// The fallback for a session without XDG_RUNTIME_DIR. A home shared between machines holds
// one directory per machine: a lock says nothing about a copy running elsewhere.
QByteArray FallbackDirectory() {
    QByteArray cache = qgetenv("XDG_CACHE_HOME");
    if (cache.isEmpty() || !cache.startsWith('/')) {
        const QByteArray home = qgetenv("HOME");
        if (!home.startsWith('/')) {
            return {};
        }
        cache = home + "/.cache";
    }
    std::array<char, 256> host{};
    if (::gethostname(host.data(), host.size() - 1) != 0 || host[0] == '\0') {
        host = {'l', 'o', 'c', 'a', 'l'};
    }
    const QByteArray parent = cache + "/ini-quintell";
    const QByteArray dir = parent + "/run-" + QByteArray(host.data()).replace('/', '_');
    std::error_code ec;
    std::filesystem::create_directories(parent.toStdString(), ec);
    if (::mkdir(dir.constData(), 0700) != 0 && errno != EEXIST) {
        return {};
    }
    struct stat st {};
    if (::lstat(dir.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() &&
        (st.st_mode & 077) != 0) {
        ::chmod(dir.constData(), 0700);  // ours, but opened up by hand: close it again
    }
    return IsPrivateDirectory(dir) ? dir : QByteArray();
}

// The peer is the same user: nobody else may hand this copy a file to open.
bool SameUser(const QLocalSocket& socket) {
    struct ucred cred {};
    socklen_t length = sizeof cred;
    return ::getsockopt(static_cast<int>(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &cred,
                        &length) == 0 &&
           length == sizeof cred && cred.uid == ::getuid();
}

}  // namespace

SingleInstance::SingleInstance(QString serverName, QObject* parent)
    : QObject(parent), serverName_(std::move(serverName)), directory_(RuntimeDirectory()) {}

SingleInstance::~SingleInstance() {
    if (server_ != nullptr) {
        server_->close();  // removes the socket file
    }
    if (lockFd_ >= 0) {
        // Removed while still held: a copy that opened the old file finds it gone and starts
        // over with a new one, so two copies never hold two different locks.
        ::unlink(QFile::encodeName(LockPath()).constData());
        ::close(lockFd_);
    }
}

QString SingleInstance::DefaultServerName() {
    const QByteArray prefix = QByteArray::fromStdString(PrefixLocation().string());
    const QByteArray digest =
        QCryptographicHash::hash(prefix, QCryptographicHash::Sha256).toHex().left(20);
    return QStringLiteral("quintell-%1").arg(QString::fromLatin1(digest));
}

QString SingleInstance::RuntimeDirectory() {
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.startsWith('/') && IsPrivateDirectory(runtime)) {
        return QFile::decodeName(runtime);
    }
    return QFile::decodeName(FallbackDirectory());
}

QString SingleInstance::SettleRuntimeDirectory() {
    const QString directory = RuntimeDirectory();
    if (!directory.isEmpty() && qgetenv("XDG_RUNTIME_DIR") != QFile::encodeName(directory)) {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(directory));
    }
    return directory;
}

QString SingleInstance::LockPath() const {
    return directory_.isEmpty() ? QString()
                                : directory_ + u'/' + serverName_ + QStringLiteral(".lock");
}

QString SingleInstance::SocketPath() const {
    return directory_.isEmpty() ? QString() : directory_ + u'/' + serverName_;
}

bool SingleInstance::HandOver(const QByteArray& file) {
    if (directory_.isEmpty()) {
        return false;
    }
    QLocalSocket socket;
    // The lock's holder may be a moment away from listening.
    for (int waited = 0;; waited += kRetryMs) {
        socket.connectToServer(SocketPath());
        if (socket.waitForConnected(kConnectMs)) {
            break;
        }
        socket.abort();
        if (waited >= kConnectMs) {
            return false;
        }
        QThread::msleep(kRetryMs);
    }
    // Percent-encoded: a host file name is bytes and may hold a line break.
    socket.write(file.isEmpty() ? QByteArray(kActivate)
                                : QByteArray(kOpen) + file.toPercentEncoding("/") + '\n');
    socket.waitForBytesWritten(kConnectMs);
    // The running copy answers once it has taken the request; this copy ends either way.
    while (!socket.canReadLine() && socket.waitForReadyRead(kReplyMs)) {
    }
    socket.disconnectFromServer();
    return true;
}

bool SingleInstance::Listen() {
    if (directory_.isEmpty()) {
        return true;
    }
    if (lockFd_ < 0) {
        const QByteArray lockPath = QFile::encodeName(LockPath());
        for (int attempt = 0; attempt < kLockAttempts && lockFd_ < 0; ++attempt) {
            const int fd =
                ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
            if (fd < 0) {
                return true;  // no lock can be made: run unguarded
            }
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
                return true;
            }
            // The lock counts only on the file that still bears the name: the copy before
            // may have removed it between our open and our lock.
            struct stat opened {};
            struct stat named {};
            if (::fstat(fd, &opened) == 0 && ::stat(lockPath.constData(), &named) == 0 &&
                opened.st_dev == named.st_dev && opened.st_ino == named.st_ino) {
                lockFd_ = fd;
            } else {
                ::close(fd);
            }
        }
        if (lockFd_ < 0) {
            return true;
        }
    }
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::AcceptConnections);
    // Whatever is left on the name is from a copy that has ended: the lock was free.
    QLocalServer::removeServer(SocketPath());
    server_->listen(SocketPath());
    return true;
}

void SingleInstance::AcceptConnections() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (!SameUser(*socket)) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        auto handle = [this, socket] {
            while (socket->canReadLine()) {
                const QByteArray line = socket->readLine();
                if (line == kActivate) {
                    emit activationRequested({});
                } else if (line.startsWith(kOpen) && line.endsWith('\n')) {
                    emit activationRequested(QByteArray::fromPercentEncoding(
                        line.mid(sizeof kOpen - 1, line.size() - sizeof kOpen)));
                } else {
                    continue;
                }
                socket->write(kDone);
                socket->flush();
            }
        };
        connect(socket, &QLocalSocket::readyRead, this, handle);
        handle();
    }
}

}  // namespace services
