#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

namespace corvanel {

// The URLs of the page preview. A preview's page and everything it refers to by a relative
// address are served under Corvanel's own scheme, "corvanel-preview://page<N>/<absolute path>":
// the host part tells which preview asked, the path is the local file's. Nothing else reaches the
// engine unless the user allows remote content.
namespace PreviewRequests {

// What a request of the preview's engine is, by its URL.
enum class Kind {
    Preview, // Corvanel's scheme: a local file or an open document, served by Corvanel
    Inline, // data:, blob:, about: text that is part of the page itself
    LocalFile, // file: taken over by Corvanel's scheme (open documents are served there too)
    Remote, // http:, https:, ws:, wss:, ftp: the network, only when the user allows it
    Other, // any other scheme (qrc:, chrome:, ...): never
};

// The scheme's name.
QByteArray SchemeName();

Kind classify(const QUrl &url);

// The URL of the file at path (absolute) for the preview numbered pageId.
QUrl pageUrl(int pageId, const QString &path);
// The preview a URL of Corvanel's scheme belongs to; 0 for none.
int pageIdOf(const QUrl &url);
// The local path a request stands for (Corvanel's scheme or file:), made absolute and clean: no
// "." or ".." steps, no doubled separators, no query or fragment. Empty when the URL names no
// absolute path.
QString localPath(const QUrl &url);

// The content type a file is served with, by its name; texts Corvanel gives from memory are UTF-8
// (utf8 true) and say so.
QByteArray contentTypeFor(const QString &path, bool utf8);

} // namespace PreviewRequests

} // namespace corvanel
