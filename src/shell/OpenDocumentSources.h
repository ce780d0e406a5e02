#pragma once

#ifdef CORVANEL_HAVE_PREVIEW

#include "preview/PreviewSources.h"

#include <QHash>
#include <QPointer>

namespace corvanel {

class Document;
class DocumentList;
class DocumentWindow;

// The host's open documents as the page previews read them: the text of the style sheet or page
// that Corvanel has open for a file, unsaved changes included. Every change of a watched document
// (any edit, a reload, a save under a new name, its closing) is announced with its file's path.
class OpenDocumentSources : public PreviewSources {
    Q_OBJECT

public:
    // `documents` must outlive this object.
    explicit OpenDocumentSources(const DocumentList &documents, QObject *parent = nullptr);

    std::optional<QString> OpenDocumentText(const QString &path) const override;

    // Follows the changes of a window's document from now on (a window just opened).
    void Watch(DocumentWindow *window);
    // The window closed: what it held is read from disk again.
    void Closed(DocumentWindow *window);

    // The text a window's document gives the previews; nullopt for a window of another kind.
    static std::optional<QString> TextOf(const DocumentWindow *window);

private:
    void announce(const Document *document);

    const DocumentList &m_documents;
    // The file each watched document was last announced with (a save under a new name announces
    // both names).
    QHash<const Document *, QString> m_paths;
};

} // namespace corvanel

#endif
