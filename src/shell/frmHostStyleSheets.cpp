// What the host tells its document windows of the open style sheets.

#include "shell/frmHost.h"

#include "document/StyleSheetDocument.h"
#include "ui/frmFile.h"

namespace corvanel {

std::vector<HostServices::OpenStyleSheet> frmHost::OpenStyleSheets() const
{
    std::vector<OpenStyleSheet> sheets;
    for (DocumentWindow *window : m_documents.OpenDocuments()) {
        if (auto *sheet = dynamic_cast<frmFile *>(window))
            sheets.push_back({ sheet->FileName(), sheet->document().entries() });
    }
    return sheets;
}

void frmHost::EditStyleSheetEntry(const QString &path, qsizetype index, const QString &name)
{
    if (path.isEmpty())
        return;
    // Opens the sheet when it is not open (a failure to read it is told there), else brings its
    // window to the front.
    NewFile(path, int(DocumentKind::StyleSheet));
    if (auto *sheet = dynamic_cast<frmFile *>(m_documents.DocumentForFile(path)))
        sheet->EditEntry(index, name);
}

} // namespace corvanel
