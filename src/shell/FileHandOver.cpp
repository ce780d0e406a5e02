#include "shell/FileHandOver.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QStringDecoder>

namespace corvanel {

namespace {

QByteArray header()
{
    return QByteArrayLiteral("corvanel-open 1");
}

} // namespace

namespace FileHandOver {

QString ServerName()
{
    // The runtime folder is the user's own (mode 0700); Qt makes one in the temporary folder when
    // the session names none.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return QDir(folder).filePath(QStringLiteral("corvanel.socket"));
}

QByteArray Encode(const QStringList &absolutePaths)
{
    QByteArray message = header();
    message.append('\0');
    for (const QString &path : absolutePaths) {
        message.append(path.toUtf8());
        message.append('\0');
    }
    return message;
}

std::optional<QStringList> Decode(const QByteArray &message)
{
    if (message.size() > MaximumMessageSize || !message.endsWith('\0'))
        return std::nullopt;
    const QList<QByteArray> parts = message.left(message.size() - 1).split('\0');
    if (parts.isEmpty() || parts.first() != header() || parts.size() - 1 > MaximumFileCount)
        return std::nullopt;
    QStringList paths;
    for (qsizetype i = 1; i < parts.size(); ++i) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString path = utf8(parts[i]);
        if (utf8.hasError() || path.isEmpty() || !QDir::isAbsolutePath(path))
            return std::nullopt;
        paths.push_back(QDir::cleanPath(path));
    }
    return paths;
}

bool SendToRunningInstance(const QString &serverName, const QStringList &paths, int timeoutMs)
{
    QLocalSocket socket;
    socket.connectToServer(serverName, QIODevice::WriteOnly);
    if (!socket.waitForConnected(timeoutMs))
        return false;
    QStringList absolute;
    for (const QString &path : paths)
        absolute.push_back(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    const QByteArray message = Encode(absolute);
    if (message.size() > MaximumMessageSize || absolute.size() > MaximumFileCount)
        return false;
    if (socket.write(message) != message.size())
        return false;
    QElapsedTimer timer;
    timer.start();
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(int(qMax<qint64>(1, timeoutMs - timer.elapsed()))))
            return false;
    }
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(int(qMax<qint64>(1, timeoutMs - timer.elapsed())));
    return true;
}

} // namespace FileHandOver

FileHandOverServer::FileHandOverServer(QObject *parent) : QObject(parent)
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &FileHandOverServer::accept);
}

FileHandOverServer::~FileHandOverServer()
{
    m_server->close();
}

bool FileHandOverServer::Listen(const QString &serverName)
{
    // Someone answering there is a running Corvanel: it keeps its socket. (Listening would put a new
    // socket in its place.)
    {
        QLocalSocket probe;
        probe.connectToServer(serverName, QIODevice::WriteOnly);
        if (probe.waitForConnected(500))
            return false;
    }
    // What is left there is a socket of a Corvanel that ended without closing it.
    QLocalServer::removeServer(serverName);
    return m_server->listen(serverName);
}

QString FileHandOverServer::ServerName() const
{
    return m_server->fullServerName();
}

void FileHandOverServer::accept()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        m_pending.insert(socket, QByteArray());
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] { finish(socket); });
        readFrom(socket);
        if (socket->state() == QLocalSocket::UnconnectedState)
            finish(socket);
    }
}

void FileHandOverServer::readFrom(QLocalSocket *socket)
{
    auto pending = m_pending.find(socket);
    if (pending == m_pending.end())
        return;
    // Never more than a whole message plus one byte is kept: a longer one is dropped unread.
    const qint64 room = FileHandOver::MaximumMessageSize + 1 - pending->size();
    pending->append(socket->read(qMax<qint64>(0, room)));
    if (pending->size() > FileHandOver::MaximumMessageSize) {
        m_pending.erase(pending);
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
}

void FileHandOverServer::finish(QLocalSocket *socket)
{
    if (!m_pending.contains(socket))
        return;
    readFrom(socket);
    const QByteArray message = m_pending.take(socket);
    socket->disconnect(this);
    socket->deleteLater();
    if (const std::optional<QStringList> paths = FileHandOver::Decode(message))
        emit filesReceived(*paths);
}

} // namespace corvanel
