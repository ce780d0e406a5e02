#include "html/InspectQuery.h"

#include "css/CascadeOrder.h"
#include "css/SelectorText.h"
#include "html/InspectTarget.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QVariantList>
#include <QVariantMap>

namespace corvanel {

InspectQuery::InspectQuery(std::vector<Sheet> sheets) : m_sheets(std::move(sheets))
{
    for (const Sheet &sheet : m_sheets) {
        m_firstList.push_back(m_selectors.size());
        for (const colStyles::Entry &entry : sheet.entries) {
            // Blocks and statements kept as read have no selector of their own.
            m_selectors.append(entry && !entry->KeptAsRead() ? SplitSelectorList(entry->StyleName())
                                                             : QStringList());
        }
    }
}

QString InspectQuery::script(QPointF point) const
{
    QJsonArray lists;
    for (const QStringList &selectors : m_selectors)
        lists.append(QJsonArray::fromStringList(selectors));
    const QString listsJson = QString::fromUtf8(QJsonDocument(lists).toJson(QJsonDocument::Compact));
    const QString attribute = InspectTarget::attributeName();
    // A selector the engine cannot read throws; it matches nothing.
    return QStringLiteral(
               "(function (x, y, lists) {\n"
               "  var hit = document.elementFromPoint(x, y);\n"
               "  var marked = hit;\n"
               "  while (marked && !marked.hasAttribute('%1')) marked = marked.parentElement;\n"
               "  var element = marked || hit;\n"
               "  var sheets = [];\n"
               "  for (var i = 0; i < document.styleSheets.length; ++i)\n"
               "    sheets.push(document.styleSheets[i].href || '');\n"
               "  var matched = lists.map(function (list) {\n"
               "    return list.map(function (s) {\n"
               "      try { return !!element && element.matches(s); } catch (e) { return false; }\n"
               "    });\n"
               "  });\n"
               "  return { at: marked ? Number(marked.getAttribute('%1')) : -1,\n"
               "           tag: element ? element.localName : '', sheets: sheets, matched: matched };\n"
               "})(%2, %3, %4)")
        .arg(attribute, QString::number(point.x()), QString::number(point.y()), listsJson);
}

InspectQuery::Answer InspectQuery::read(const QVariant &result)
{
    Answer answer;
    if (result.typeId() != QMetaType::QVariantMap)
        return answer;
    const QVariantMap map = result.toMap();
    if (!map.contains(QStringLiteral("at")) || !map.contains(QStringLiteral("matched")))
        return answer;
    bool ok = false;
    const double at = map.value(QStringLiteral("at")).toDouble(&ok);
    answer.at = ok && at >= 0 ? qsizetype(at) : -1;
    answer.tagName = map.value(QStringLiteral("tag")).toString();
    for (const QVariant &url : map.value(QStringLiteral("sheets")).toList())
        answer.sheetUrls.append(url.toString());
    for (const QVariant &list : map.value(QStringLiteral("matched")).toList()) {
        QList<bool> matched;
        for (const QVariant &one : list.toList())
            matched.append(one.toBool());
        answer.matched.append(matched);
    }
    answer.valid = true;
    return answer;
}

std::vector<InspectQuery::Hit> InspectQuery::hits(const Answer &answer) const
{
    CascadeOrder order;
    QHash<int, int> sheetAtPlace;
    for (int s = 0; s < int(m_sheets.size()); ++s) {
        // Where the page uses the sheet; a sheet linked twice weighs from its last place.
        const int place = int(answer.sheetUrls.lastIndexOf(m_sheets[s].url));
        if (place < 0 || sheetAtPlace.contains(place))
            continue;
        sheetAtPlace.insert(place, s);
        const qsizetype first = m_firstList[s];
        const qsizetype count = m_sheets[s].entries.Count();
        for (qsizetype e = 0; e < count && first + e < answer.matched.size(); ++e) {
            const QStringList &selectors = m_selectors[first + e];
            if (!selectors.isEmpty())
                order.add(place, e, selectors, answer.matched[first + e]);
        }
    }
    std::vector<Hit> hits;
    for (const CascadeOrder::Match &match : order.ordered())
        hits.push_back({ sheetAtPlace.value(match.sheet), match.entry });
    return hits;
}

} // namespace corvanel
