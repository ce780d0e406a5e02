#include "core/PathHelpers.h"

#include "core/TextHelpers.h"
#include "core/UserPrompts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace corvanel {

namespace {

bool isSeparator(QChar c)
{
    return c == QLatin1Char('\\') || c == QLatin1Char('/');
}

// The folder names of a folder path (one that ends with its separator): the pieces before each
// separator, so "C:\web\img\" gives C:, web, img and "/srv/" gives the empty name and srv.
QStringList folderNames(const QString &folderPath)
{
    QStringList names;
    qsizetype begin = 0;
    for (qsizetype i = 0, n = folderPath.size(); i < n; ++i) {
        if (isSeparator(folderPath.at(i))) {
            names << folderPath.mid(begin, i - begin);
            begin = i + 1;
        }
    }
    return names;
}

qsizetype countSeparators(const QString &path)
{
    qsizetype count = 0;
    for (QChar c : path)
        if (isSeparator(c))
            ++count;
    return count;
}

} // namespace

qsizetype LastBackslash(const QString &path)
{
    for (qsizetype i = path.size() - 1; i >= 0; --i)
        if (isSeparator(path.at(i)))
            return i + 1;
    return 0;
}

QString GetFileName(const QString &path)
{
    return path.mid(LastBackslash(path));
}

QString GetFilePath(const QString &path)
{
    return path.left(LastBackslash(path));
}

QString GetFileExtension(const QString &path)
{
    if (TrimSpaces(path).isEmpty()) {
        Prompts().beep();
        return QString();
    }
    const QString name = GetFileName(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.mid(dot);
}

bool FileExists(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QString native = ToNativeSeparators(path);
    if (QFileInfo(native).isDir())
        return false;
    QFile file(native);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    file.close();
    return true;
}

QString GetRelativePath(const QString &file, const QString &base)
{
    const QString f = GetFilePath(file);
    const QString b = GetFilePath(base);
    QString result;
    if (f.startsWith(b)) {
        result = file.mid(b.size());
    } else {
        const QStringList fNames = folderNames(f);
        const QStringList bNames = folderNames(b);
        qsizetype k = 0;
        while (k < fNames.size() && k < bNames.size() && fNames.at(k) == bNames.at(k))
            ++k;
        if (k == 0) {
            result = file;
        } else {
            const qsizetype m = countSeparators(b);
            // The part of the file path after its k-th separator.
            qsizetype seen = 0;
            qsizetype cut = 0;
            for (qsizetype i = 0; i < file.size(); ++i) {
                if (isSeparator(file.at(i)) && ++seen == k) {
                    cut = i + 1;
                    break;
                }
            }
            result = QStringLiteral("../").repeated(m - k) + file.mid(cut);
        }
    }
    BackslashesToSlashes(result);
    return result;
}

QString ToNativeSeparators(const QString &path)
{
    QString out = path;
    const QChar sep = QDir::separator();
    QChar *p = out.data();
    for (qsizetype i = 0, n = out.size(); i < n; ++i)
        if (isSeparator(p[i]))
            p[i] = sep;
    return out;
}

} // namespace corvanel
