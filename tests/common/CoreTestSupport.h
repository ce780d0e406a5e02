/*
 * Gives tests QString values from UTF-8 literals, paths below the test data directory and
 * whole-file byte access, with file failures reported only through return values.
 */
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <ostream>

// Readable QString values in GoogleTest failure messages.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace corvanel::test {

inline QString S(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

inline QString dataPath(const char *relative)
{
    return QStringLiteral(CORVANEL_TEST_DATA "/") + QString::fromUtf8(relative);
}

inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives the same empty array as an empty file.
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // A failed write returns -1, so it gives false even for empty bytes.
    return file.write(bytes) == bytes.size();
}

} // namespace corvanel::test
