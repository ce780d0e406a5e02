#include "html/StyleSheetEntry.h"

#include <QCoreApplication>

#include "core/UserPrompts.h"
#include "css/clsStyleFile.h"

namespace corvanel {

bool LoadStyleSheetEntries(const QString &path, std::vector<StyleSheetEntry> &entries)
{
    clsStyleFile sheet;
    const IoError error = sheet.LoadFile(path);
    if (error) {
        ReportStyleSheetReadFailure(error);
        return false;
    }
    entries.clear();
    entries.reserve(std::size_t(sheet.m_Styles.Count()));
    for (const colStyles::Entry &entry : sheet.m_Styles)
        entries.push_back({ entry->StyleName(), entry->StyleText() });
    return true;
}

void ReportStyleSheetReadFailure(const IoError &error)
{
    Prompts().beep();
    Prompts().message(error.description,
                      QCoreApplication::translate("StyleSheetLoading", "Error # ")
                          + QString::number(error.number),
                      PromptIcon::Critical, PromptButtons::Ok);
}

} // namespace corvanel
