#include "preview/PreviewSite.h"

#include "preview/PreviewRequests.h"
#include "preview/PreviewSources.h"

#include <QDir>
#include <QFileInfo>

namespace corvanel {

void PreviewSite::setPage(const QString &path, const QString &html)
{
    m_pagePath = QDir::cleanPath(path);
    m_pageBody = html.toUtf8();
}

QString PreviewSite::fileKey(const QString &path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(path) : canonical;
}

PreviewSite::Response PreviewSite::respond(const QString &path)
{
    Response response;
    m_used.insert(fileKey(path));
    // The page is HTML whatever its file is named (a new page has no name at all).
    if (path == m_pagePath) {
        response.status = Response::Status::Text;
        response.contentType = QByteArrayLiteral("text/html;charset=utf-8");
        response.body = m_pageBody;
        return response;
    }
    if (m_sources) {
        if (const std::optional<QString> text = m_sources->OpenDocumentText(path)) {
            response.status = Response::Status::Text;
            response.contentType = PreviewRequests::contentTypeFor(path, true);
            response.body = text->toUtf8();
            return response;
        }
    }
    const QFileInfo file(path);
    if (!file.exists() || file.isDir())
        return response;
    if (!file.isReadable()) {
        response.status = Response::Status::Denied;
        return response;
    }
    response.status = Response::Status::File;
    response.contentType = PreviewRequests::contentTypeFor(path, false);
    response.filePath = path;
    return response;
}

bool PreviewSite::uses(const QString &path) const
{
    return m_used.contains(fileKey(path));
}

} // namespace corvanel
