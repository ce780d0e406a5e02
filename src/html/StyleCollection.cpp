#include "html/StyleCollection.h"

#include "core/PathHelpers.h"
#include "core/TextHelpers.h"
#include "html/HtmlText.h"

#include <QSet>
#include <utility>

namespace corvanel {

StyleCollection::StyleCollection(StyleSheetLoader loader) : m_loader(std::move(loader))
{
}

void StyleCollection::ExamineStyles(const QString &pageText, const QString &pageFileName)
{
    // Tags are searched in an upper-cased copy; the HREF value is taken from the page text itself,
    // in its own letter case, so the file is found on a file system that heeds case too.
    const QString upper = UpperSameLength(pageText);
    const QString linkMark = QStringLiteral("<LINK REL=\"STYLESHEET\"");
    const QString pageFolder = GetFilePath(pageFileName);
    m_paths.clear();

    qsizetype p = upper.indexOf(linkMark);
    while (p >= 0) {
        const qsizetype e = upper.indexOf(QLatin1Char('>'), p);
        if (e < 0)
            break;
        const qsizetype h = upper.indexOf(QLatin1String("HREF="), p);
        if (h >= 0 && h < e)
            m_paths << pageFolder + ReadAttributeValueAt(pageText, h + 5, e);
        p = upper.indexOf(linkMark, e + 1);
    }
    if (upper.contains(QLatin1String("<STYLE")))
        m_paths << pageFileName;

    if (m_paths.isEmpty())
        return;
    for (QString &path : m_paths)
        path = ToNativeSeparators(path);
    LoadStyleSheets();
    CollectStyleNames();
}

void StyleCollection::LoadStyleSheets()
{
    m_sheets.clear();
    for (const QString &path : std::as_const(m_paths)) {
        if (!FileExists(path))
            continue;
        LoadedSheet sheet;
        sheet.path = path;
        if (!m_loader(path, sheet.entries))
            continue;
        for (std::size_t i = 0; i < sheet.entries.size(); ++i) {
            const QString key = UpperSameLength(sheet.entries[i].name);
            if (!sheet.firstByUpperName.contains(key))
                sheet.firstByUpperName.insert(key, i);
        }
        m_sheets.push_back(std::move(sheet));
    }
}

void StyleCollection::CollectStyleNames()
{
    m_names.clear();
    QSet<QString> seen;
    for (const LoadedSheet &sheet : m_sheets) {
        for (const StyleSheetEntry &entry : sheet.entries) {
            if (!seen.contains(entry.name)) {
                seen.insert(entry.name);
                m_names << entry.name;
            }
        }
    }
    m_collected = true;
}

QString StyleCollection::StyleName(qsizetype index) const
{
    if (index < 1 || index > m_names.size())
        return QString();
    return m_names.at(index - 1);
}

QString StyleCollection::StyleDefinition(const QString &name) const
{
    // The first entry of that name in each sheet decides for the sheet; a sheet whose entry has an
    // empty definition passes the search on to the next sheet.
    const QString key = UpperSameLength(name);
    for (const LoadedSheet &sheet : m_sheets) {
        const auto found = sheet.firstByUpperName.constFind(key);
        if (found == sheet.firstByUpperName.constEnd())
            continue;
        const QString &definition = sheet.entries[*found].definition;
        if (!definition.isEmpty())
            return definition;
    }
    return QString();
}

} // namespace corvanel
