/*
 * Keeps one running instance per user through a local socket named after the user id. The first
 * start listens. A later start connects, writes the encoded show request and ends. For each
 * connection the server waits until 12 bytes have arrived, emits them as messageReceived, then
 * disconnects; the socket deletes itself once disconnected.
 */
#include "gui/app/single_instance.h"

#include <unistd.h>

#include <QLocalSocket>

#include "app/show_request.h"

namespace nimbix {

namespace {
constexpr int kConnectTimeoutMs = 1000;
}

SingleInstance::SingleInstance(QObject* parent) : QObject(parent) {
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_.nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                // The request is 12 bytes; read when it is complete.
                if (socket->bytesAvailable() >= 12) {
                    emit messageReceived(socket->read(12));
                    socket->disconnectFromServer();
                }
            });
        }
    });
}

QString SingleInstance::ServerName() {
    // For example, user id 1000 gives "nimbix-1000".
    return QStringLiteral("nimbix-%1").arg(::getuid());
}

bool SingleInstance::SignalRunningInstance(const QString& name) {
    QLocalSocket socket;
    socket.connectToServer(name);
    // No listener within one second counts as no running instance.
    if (!socket.waitForConnected(kConnectTimeoutMs)) {
        return false;
    }
    const std::string request = EncodeShowRequest();
    socket.write(request.data(), static_cast<qint64>(request.size()));
    // Waits so the request is written out before the disconnect.
    socket.waitForBytesWritten(kConnectTimeoutMs);
    socket.disconnectFromServer();
    return true;
}

bool SingleInstance::Listen(const QString& name) {
    // Only the same user may connect to the socket.
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    if (server_.listen(name)) {
        return true;
    }
    // Nobody answered on it (checked by the caller): a crashed instance left it behind.
    QLocalServer::removeServer(name);
    return server_.listen(name);
}

void SingleInstance::Close() {
    server_.close();
}

}  // namespace nimbix
