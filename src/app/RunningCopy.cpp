#include "app/RunningCopy.h"

#include <QDir>
#include <QLocalSocket>
#include <QScopedValueRollback>
#include <QStandardPaths>

#include <unistd.h>

namespace {

// Paths cannot hold a NUL byte, so it ends each one.
constexpr char kPathEnd = '\0';
constexpr int kWaitMs = 1000;

} // namespace

RunningCopy::RunningCopy(OpenDocument openDocument, QObject *parent)
    : QObject(parent), mOpenDocument(std::move(openDocument))
{
    mServer.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&mServer, &QLocalServer::newConnection, this, &RunningCopy::TakeConnection);
}

QString RunningCopy::ServerName()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (!runtime.isEmpty())
        return QDir(runtime).filePath(QStringLiteral("kestrova.socket"));
    return QDir(QDir::tempPath()).filePath(QStringLiteral("kestrova-%1.socket").arg(getuid()));
}

bool RunningCopy::HandOver(const QStringList &paths, const QString &name)
{
    QLocalSocket socket;
    socket.connectToServer(name);
    if (!socket.waitForConnected(kWaitMs))
        return false;
    QByteArray message;
    for (const QString &path : paths)
        message += path.toUtf8() + kPathEnd;
    if (socket.write(message) != message.size())
        return false;
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(kWaitMs))
            return false;
    }
    socket.disconnectFromServer();
    return true;
}

bool RunningCopy::Listen(const QString &name)
{
    // A copy that answers keeps its socket (a listen with access options
    // would silently replace it); one left by a copy that crashed is removed
    // so this copy can take its place.
    QLocalSocket probe;
    probe.connectToServer(name);
    if (probe.waitForConnected(kWaitMs))
        return false;
    QLocalServer::removeServer(name);
    return mServer.listen(name);
}

void RunningCopy::TakeConnection()
{
    while (QLocalSocket *socket = mServer.nextPendingConnection()) {
        auto buffer = std::make_shared<QByteArray>();
        auto readPaths = [this, socket, buffer] {
            *buffer += socket->readAll();
            qsizetype end;
            while ((end = buffer->indexOf(kPathEnd)) >= 0) {
                const QString path = QString::fromUtf8(buffer->left(end));
                buffer->remove(0, end + 1);
                if (!path.isEmpty())
                    mHanded << path;
            }
            // Opening may show a modal message; its event loop, run inside
            // this signal, would deliver the socket's disconnect and delete
            // the socket while the signal is still on the stack.
            if (!mHanded.isEmpty())
                QMetaObject::invokeMethod(this, &RunningCopy::OpenHandedPaths, Qt::QueuedConnection);
        };
        connect(socket, &QLocalSocket::readyRead, this, readPaths);
        connect(socket, &QLocalSocket::disconnected, this, readPaths);
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        if (socket->bytesAvailable() > 0)
            readPaths();
    }
}

void RunningCopy::OpenHandedPaths()
{
    // An open's message box runs an event loop that takes more hand-overs
    // and calls this again: the paths then wait for the open below that
    // box, which takes them in turn once it returns.
    if (mOpening)
        return;
    const QScopedValueRollback opening(mOpening, true);
    while (!mHanded.isEmpty())
        mOpenDocument(mHanded.takeFirst());
}
