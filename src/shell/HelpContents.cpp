#include "shell/HelpContents.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace corvanel {

QStringList HelpContents::SearchFolders(const QString &programFolder)
{
    const QDir dir(programFolder);
    return { QDir::cleanPath(dir.filePath(QStringLiteral("help"))),
             QDir::cleanPath(dir.filePath(QStringLiteral("../help"))),
             QDir::cleanPath(dir.filePath(QStringLiteral("../share/corvanel/help"))) };
}

QString HelpContents::Locate(const QString &programFolder)
{
    for (const QString &folder : SearchFolders(programFolder)) {
        const QFileInfo index(QDir(folder).filePath(IndexFileName()));
        if (index.isFile())
            return index.absoluteFilePath();
    }
    return QString();
}

std::vector<HelpContents::Entry> HelpContents::ReadContents(const QString &indexHtml)
{
    static const QRegularExpression link(QStringLiteral("<a\\s[^>]*href\\s*=\\s*\"([^\"]*)\"[^>]*>(.*?)</a>"),
                                         QRegularExpression::CaseInsensitiveOption
                                             | QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]*:"));

    std::vector<Entry> out;
    for (auto it = link.globalMatch(indexHtml); it.hasNext();) {
        const auto match = it.next();
        const QString href = match.captured(1).trimmed();
        if (href.isEmpty() || href.startsWith(QLatin1Char('#')) || scheme.match(href).hasMatch())
            continue;
        QString title = match.captured(2);
        title.remove(tags);
        title.replace(blanks, QStringLiteral(" "));
        title.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        out.push_back(Entry { title.trimmed(), href });
    }
    return out;
}

} // namespace corvanel
