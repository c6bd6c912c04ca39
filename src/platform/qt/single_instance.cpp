#include "platform/qt/single_instance.h"

#include <unistd.h>

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>
#include <filesystem>
#include <system_error>

namespace platform {

namespace {

constexpr char kActivate[] = "activate\n";
constexpr char kDone[] = "done\n";
constexpr int kConnectMs = 2000;
constexpr int kReplyMs = 5000;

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

SingleInstance::~SingleInstance() = default;

QString SingleInstance::DefaultServerName() {
    const QByteArray prefix = QByteArray::fromStdString(PrefixLocation().string());
    const QByteArray digest =
        QCryptographicHash::hash(prefix, QCryptographicHash::Sha256).toHex().left(20);
    return QStringLiteral("quintell-%1-%2").arg(getuid()).arg(QString::fromLatin1(digest));
}

bool SingleInstance::HandOver() {
    QLocalSocket socket;
    socket.connectToServer(serverName_);
    if (!socket.waitForConnected(kConnectMs)) {
        return false;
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
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::AcceptConnections);
    if (server_->listen(serverName_)) {
        return true;
    }
    // Nobody answered on the name, so what is left of it is from a copy that died.
    QLocalServer::removeServer(serverName_);
    return server_->listen(serverName_);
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

}  // namespace platform
