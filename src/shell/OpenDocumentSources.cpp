#include "shell/OpenDocumentSources.h"

#ifdef CORVANEL_HAVE_PREVIEW

#include "document/HtmlDocument.h"
#include "document/StyleSheetDocument.h"
#include "shell/DocumentList.h"
#include "ui/frmFile.h"
#include "ui/frmFileEditor.h"

namespace corvanel {

namespace {

Document *DocumentOf(DocumentWindow *window)
{
    if (auto *sheet = dynamic_cast<frmFile *>(window))
        return &sheet->document();
    if (auto *page = dynamic_cast<frmFileEditor *>(window))
        return &page->Page();
    return nullptr;
}

} // namespace

OpenDocumentSources::OpenDocumentSources(const DocumentList &documents, QObject *parent)
    : PreviewSources(parent), m_documents(documents)
{
}

std::optional<QString> OpenDocumentSources::TextOf(const DocumentWindow *window)
{
    // What a save would write now, in the text's own characters.
    if (auto *sheet = dynamic_cast<const frmFile *>(window))
        return sheet->document().fileText();
    if (auto *page = dynamic_cast<const frmFileEditor *>(window))
        return page->Page().text();
    return std::nullopt;
}

std::optional<QString> OpenDocumentSources::OpenDocumentText(const QString &path) const
{
    if (path.isEmpty())
        return std::nullopt;
    return TextOf(m_documents.DocumentForFile(path));
}

void OpenDocumentSources::Watch(DocumentWindow *window)
{
    Document *document = DocumentOf(window);
    if (!document || m_paths.contains(document))
        return;
    m_paths.insert(document, document->fileName());
    const auto changed = [this, document] { announce(document); };
    if (auto *sheet = qobject_cast<StyleSheetDocument *>(document)) {
        connect(sheet, &StyleSheetDocument::textChanged, this, changed);
        connect(sheet, &StyleSheetDocument::reset, this, changed);
    } else if (auto *page = qobject_cast<HtmlDocument *>(document)) {
        connect(page, &HtmlDocument::textChanged, this, changed);
        connect(page, &HtmlDocument::textReset, this, changed);
    }
    connect(document, &Document::fileNameChanged, this, changed);
    connect(document, &QObject::destroyed, this, [this, document] {
        const QString path = m_paths.take(document);
        if (!path.isEmpty())
            emit documentChanged(path);
    });
    announce(document);
}

void OpenDocumentSources::Closed(DocumentWindow *window)
{
    Document *document = DocumentOf(window);
    if (!document || !m_paths.contains(document))
        return;
    disconnect(document, nullptr, this, nullptr);
    const QString path = m_paths.take(document);
    if (!path.isEmpty())
        emit documentChanged(path);
}

void OpenDocumentSources::announce(const Document *document)
{
    const QString before = m_paths.value(document);
    const QString now = document->fileName();
    m_paths.insert(document, now);
    if (!before.isEmpty() && before != now)
        emit documentChanged(before);
    if (!now.isEmpty())
        emit documentChanged(now);
}

} // namespace corvanel

#endif
