#pragma once

#include <QObject>
#include <QString>

#include <optional>

namespace corvanel {

// The open documents as the page preview sees them: what it serves for a file that Corvanel has
// open instead of the file on disk, unsaved changes included. The host implements it over its open
// documents; the preview knows nothing of windows.
class PreviewSources : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // The text of the open document of the file at path (absolute), as a save would write it now;
    // nullopt when no open document is of that file.
    virtual std::optional<QString> OpenDocumentText(const QString &path) const = 0;

signals:
    // What OpenDocumentText gives for path may have changed: the document changed, was opened,
    // saved under this name or closed.
    void documentChanged(const QString &path);
};

} // namespace corvanel
