#include "html/StyleCollection.h"

#include "core/PathHelpers.h"
#include "core/TextHelpers.h"
#include "html/HtmlTag.h"

#include <QRegularExpression>

#include <QSet>
#include <utility>

namespace corvanel {

StyleCollection::StyleCollection(StyleSheetLoader loader) : m_loader(std::move(loader))
{
}

void StyleCollection::ExamineStyles(const QString &pageText, const QString &pageFileName)
{
    // Every LINK whose rel names "stylesheet" among its words, its attributes in any order and
    // quoting; the HREF value keeps its own letter case, so the file is found on a file system that
    // heeds case too.
    const QString upper = UpperSameLength(pageText);
    const QString pageFolder = GetFilePath(pageFileName);
    m_paths.clear();

    for (qsizetype p = upper.indexOf(QLatin1String("<LINK")); p >= 0;
         p = upper.indexOf(QLatin1String("<LINK"), p + 1)) {
        if (!IsTagAt(pageText, p, QLatin1String("link")))
            continue;
        const qsizetype e = TagEnd(pageText, p);
        if (e < 0)
            break;
        const HtmlTag link = ReadHtmlTag(QStringView(pageText).mid(p, e - p + 1));
        const QStringList rel = link.value(u"rel").split(QRegularExpression(QStringLiteral("\\s+")),
                                                         Qt::SkipEmptyParts);
        const TagAttribute *href = link.find(u"href");
        if (href && href->hasValue && rel.contains(QLatin1String("stylesheet"), Qt::CaseInsensitive))
            m_paths << pageFolder + href->value;
        p = e;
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
