#include "preview/PreviewRequests.h"

#include <QDir>
#include <QMimeDatabase>

namespace corvanel::PreviewRequests {

namespace {

const QString pageHostPrefix = QStringLiteral("page");

} // namespace

QByteArray SchemeName()
{
    return QByteArrayLiteral("corvanel-preview");
}

Kind classify(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String(SchemeName()))
        return Kind::Preview;
    if (scheme == QLatin1String("data") || scheme == QLatin1String("blob")
        || scheme == QLatin1String("about"))
        return Kind::Inline;
    if (scheme == QLatin1String("file"))
        return Kind::LocalFile;
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("ws")
        || scheme == QLatin1String("wss") || scheme == QLatin1String("ftp"))
        return Kind::Remote;
    return Kind::Other;
}

QUrl pageUrl(int pageId, const QString &path)
{
    QUrl url;
    url.setScheme(QLatin1String(SchemeName()));
    url.setHost(pageHostPrefix + QString::number(pageId));
    url.setPath(QDir::cleanPath(QDir::fromNativeSeparators(path)), QUrl::DecodedMode);
    return url;
}

int pageIdOf(const QUrl &url)
{
    if (classify(url) != Kind::Preview)
        return 0;
    const QString host = url.host();
    if (!host.startsWith(pageHostPrefix))
        return 0;
    bool ok = false;
    const int id = host.mid(pageHostPrefix.size()).toInt(&ok);
    return ok && id > 0 ? id : 0;
}

QString localPath(const QUrl &url)
{
    const Kind kind = classify(url);
    if (kind != Kind::Preview && kind != Kind::LocalFile)
        return {};
    // A file: URL with a host names another machine's file.
    if (kind == Kind::LocalFile && !url.host().isEmpty() && url.host() != QLatin1String("localhost"))
        return {};
    const QString path = url.path(QUrl::FullyDecoded);
    if (!path.startsWith(QLatin1Char('/')))
        return {};
    // cleanPath takes ".." away against the steps before it; above the root there is nothing.
    QString clean = QDir::cleanPath(path);
    while (clean.startsWith(QLatin1String("/../")))
        clean.remove(0, 3);
    if (clean == QLatin1String("/.."))
        clean = QStringLiteral("/");
    return clean;
}

QByteArray contentTypeFor(const QString &path, bool utf8)
{
    static const QMimeDatabase mimes;
    const QMimeType type = mimes.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    QByteArray name = type.isValid() && !type.isDefault() ? type.name().toLatin1()
                                                          : QByteArrayLiteral("application/octet-stream");
    // Style sheets and pages are what a web server gives them as, whatever the desktop calls them.
    const QString lower = path.toLower();
    if (lower.endsWith(QLatin1String(".css")))
        name = QByteArrayLiteral("text/css");
    else if (lower.endsWith(QLatin1String(".html")) || lower.endsWith(QLatin1String(".htm")))
        name = QByteArrayLiteral("text/html");
    if (utf8)
        name += QByteArrayLiteral(";charset=utf-8");
    return name;
}

} // namespace corvanel::PreviewRequests
