#pragma once

#include <QByteArray>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

class QLocalServer;
class QLocalSocket;

namespace corvanel {

// A second start of Corvanel hands the files named on its command line to the Corvanel already
// running and ends; the running one opens them in its window. The two meet at a local socket in the
// user's own runtime folder, open to the user alone. What travels is a short header and the absolute
// paths, each ended by a NUL character; the receiving side takes nothing but that: a message too
// long, with another header, or with anything but absolute paths is dropped whole.
namespace FileHandOver {

// The largest message the running program reads, and the most paths one message may name.
constexpr qsizetype MaximumMessageSize = 1024 * 1024;
constexpr int MaximumFileCount = 1000;

// The socket's name for this user: a path in the user's runtime folder.
QString ServerName();

QByteArray Encode(const QStringList &absolutePaths);
// The paths of a message; nothing when the message is not one that Encode makes (an empty list of
// paths is a valid message: a start without files, which brings the running window forward).
std::optional<QStringList> Decode(const QByteArray &message);

// Sends the paths (made absolute from the current folder) to the program listening at `serverName`.
// False when none listens there or the message could not be written whole in time.
bool SendToRunningInstance(const QString &serverName, const QStringList &paths, int timeoutMs = 2000);

} // namespace FileHandOver

// The running program's end: listens at the name and announces every valid message.
class FileHandOverServer : public QObject {
    Q_OBJECT

public:
    explicit FileHandOverServer(QObject *parent = nullptr);
    ~FileHandOverServer() override;

    // Starts listening; a socket left behind by a program that ended without closing it is taken
    // over, one that another running Corvanel listens at is not. False when listening failed or
    // another Corvanel listens there.
    bool Listen(const QString &serverName);
    QString ServerName() const;

signals:
    // A second start handed these files over (empty: a start without files).
    void filesReceived(const QStringList &paths);

private:
    void accept();
    void readFrom(QLocalSocket *socket);
    void finish(QLocalSocket *socket);

    QLocalServer *m_server = nullptr;
    QHash<QLocalSocket *, QByteArray> m_pending;
};

} // namespace corvanel
