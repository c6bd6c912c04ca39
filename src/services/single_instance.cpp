#include "services/single_instance.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <memory>
#include <system_error>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QThread>

namespace services {

namespace {

constexpr char kActivate[] = "activate\n";
constexpr char kOpen[] = "open ";
constexpr char kDisplay[] = "display ";
constexpr char kStartup[] = "startup ";
constexpr char kDone[] = "done\n";
constexpr char kOtherDisplay[] = "other-display\n";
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

// The longest path a socket address holds, its terminating zero aside.
constexpr qsizetype kMaxSocketPath = sizeof(sockaddr_un::sun_path) - 1;

// A path the socket `path` can be bound or reached by. When `path` is too long for a socket
// address, its directory is opened into `directoryFd` (kept by the caller while the name is
// in use) and the name goes through /proc/self/fd, at most 50 bytes whatever the directory.
QString ReachablePath(const QString& path, int& directoryFd) {
    const QByteArray encoded = QFile::encodeName(path);
    if (encoded.size() <= kMaxSocketPath) {
        return path;
    }
    const qsizetype slash = encoded.lastIndexOf('/');
    if (directoryFd < 0) {
        directoryFd =
            ::open(encoded.left(slash).constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    }
    if (directoryFd < 0) {
        return path;  // fails as too long, as without a directory
    }
    return QStringLiteral("/proc/self/fd/%1/").arg(directoryFd) +
           QFile::decodeName(encoded.mid(slash + 1));
}

// One line of a request: a keyword and its percent-encoded value.
QByteArray RequestLine(const char* keyword, const QByteArray& value) {
    return QByteArray(keyword) + value.toPercentEncoding("/") + '\n';
}

QByteArray LineValue(const QByteArray& line, std::size_t keywordSize) {
    const auto start = static_cast<qsizetype>(keywordSize - 1);
    return QByteArray::fromPercentEncoding(line.mid(start, line.size() - start - 1));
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
        server_->close();  // removes the socket file, through directoryFd_ where it is open
    }
    if (directoryFd_ >= 0) {
        ::close(directoryFd_);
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
    QString directory = RuntimeDirectory();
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

HandOverResult SingleInstance::HandOver(const QByteArray& file, const QByteArray& display,
                                        const QByteArray& startupId) {
    if (directory_.isEmpty()) {
        return HandOverResult::kNotReached;
    }
    int directoryFd = -1;
    const QString path = ReachablePath(SocketPath(), directoryFd);
    QLocalSocket socket;
    // The lock's holder may be a moment away from listening.
    bool connected = false;
    for (int waited = 0;; waited += kRetryMs) {
        socket.connectToServer(path);
        if (socket.waitForConnected(kConnectMs)) {
            connected = true;
            break;
        }
        socket.abort();
        if (waited >= kConnectMs) {
            break;
        }
        QThread::msleep(kRetryMs);
    }
    if (directoryFd >= 0) {
        ::close(directoryFd);  // a connected socket no longer needs its name
    }
    if (!connected) {
        return HandOverResult::kNotReached;
    }
    // Percent-encoded: a host file name is bytes and may hold a line break. The command
    // comes last; a running copy skips the lines it does not know.
    QByteArray request;
    if (!display.isEmpty()) {
        request += RequestLine(kDisplay, display);
    }
    if (!startupId.isEmpty()) {
        request += RequestLine(kStartup, startupId);
    }
    request += file.isEmpty() ? QByteArray(kActivate) : RequestLine(kOpen, file);
    socket.write(request);
    socket.waitForBytesWritten(kConnectMs);
    while (!socket.canReadLine() && socket.waitForReadyRead(kReplyMs)) {
    }
    const QByteArray reply = socket.canReadLine() ? socket.readLine() : QByteArray();
    socket.disconnectFromServer();
    if (reply == kDone) {
        return HandOverResult::kDone;
    }
    return reply == kOtherDisplay ? HandOverResult::kOtherDisplay : HandOverResult::kNoReply;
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
    server_->listen(ReachablePath(SocketPath(), directoryFd_));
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
        // What the request said before its command, per connection.
        struct Request {
            QByteArray display;
            QByteArray startupId;
        };
        auto handle = [this, guarded = QPointer<QLocalSocket>(socket),
                       request = std::make_shared<Request>()] {
            while (guarded && guarded->canReadLine()) {
                const QByteArray line = guarded->readLine();
                if (!line.endsWith('\n')) {
                    continue;
                }
                if (line.startsWith(kDisplay)) {
                    request->display = LineValue(line, sizeof kDisplay);
                    continue;
                }
                if (line.startsWith(kStartup)) {
                    request->startupId = LineValue(line, sizeof kStartup);
                    continue;
                }
                QByteArray file;
                if (line.startsWith(kOpen)) {
                    file = LineValue(line, sizeof kOpen);
                } else if (line != kActivate) {
                    continue;
                }
                const bool otherDisplay = !display_.isEmpty() && !request->display.isEmpty() &&
                                          request->display != display_;
                // Answered first, acted on from the event loop: the action may run a dialog's
                // loop, during which the new copy may end and this socket go.
                guarded->write(otherDisplay ? kOtherDisplay : kDone);
                guarded->flush();
                if (!otherDisplay) {
                    QMetaObject::invokeMethod(
                        this,
                        [this, file, startupId = request->startupId] {
                            emit activationRequested(file, startupId);
                        },
                        Qt::QueuedConnection);
                }
                *request = {};
            }
        };
        connect(socket, &QLocalSocket::readyRead, this, handle);
        handle();
    }
}

}  // namespace services
