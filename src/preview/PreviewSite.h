#pragma once

#include "preview/PreviewSources.h"

#include <QByteArray>
#include <QPointer>
#include <QSet>
#include <QString>

namespace corvanel {

// What one page preview answers for a path: the file on disk, the text of the open document of
// that file (unsaved changes included) in its place, and the page the preview shows, at its own
// path, before both. It notes every path it was asked for, so that the preview knows which
// documents' changes it has to follow.
class PreviewSite {
public:
    struct Response {
        enum class Status {
            Text, // body, from memory
            File, // the file at filePath, read from disk
            NotFound, // nothing there (or a folder)
            Denied, // there, but not readable
        };
        Status status = Status::NotFound;
        QByteArray contentType;
        QByteArray body;
        QString filePath;
    };

    // The page shown: its text, served as an HTML page at path.
    void setPage(const QString &path, const QString &html);
    QString pagePath() const { return m_pagePath; }
    // The open documents (not owned; may be null: only the disk).
    void setSources(const PreviewSources *sources) { m_sources = sources; }

    // The answer for an absolute, clean path; the path is noted as used.
    Response respond(const QString &path);
    // Whether a request since the last forgetUsed was for the file at path.
    bool uses(const QString &path) const;
    // A new load of the page starts: it may refer to other files.
    void forgetUsed() { m_used.clear(); }

    // The form two paths of one file share: the canonical path of a file that exists (links
    // followed), else the clean path.
    static QString fileKey(const QString &path);

private:
    QPointer<const PreviewSources> m_sources;
    QString m_pagePath;
    QByteArray m_pageBody;
    QSet<QString> m_used;
};

} // namespace corvanel
