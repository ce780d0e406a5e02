#include "css/BoxShorthand.h"

#include "css/DeclarationRows.h"
#include "css/DefinitionComposer.h"

#include <QStringList>

namespace corvanel {

namespace {

QString firstSideName(EdgeSetId set)
{
    switch (set) {
    case EdgeSetId::Margin: return QStringLiteral("margin-top");
    case EdgeSetId::Padding: return QStringLiteral("padding-top");
    case EdgeSetId::BorderWidth: return QStringLiteral("border-top-width");
    default: return QString();
    }
}

qsizetype keptShorthand(const StyleValues &values, EdgeSetId set)
{
    const QString name = BoxShorthandName(set);
    if (name.isEmpty())
        return -1;
    for (qsizetype i = 0; i < values.other.size(); ++i)
        if (values.other.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

const Edge kEdges[] = { Edge::Top, Edge::Right, Edge::Bottom, Edge::Left };

} // namespace

QString BoxShorthandName(EdgeSetId set)
{
    switch (set) {
    case EdgeSetId::Margin: return QStringLiteral("margin");
    case EdgeSetId::Padding: return QStringLiteral("padding");
    case EdgeSetId::BorderWidth: return QStringLiteral("border-width");
    default: return QString();
    }
}

std::optional<QString> AllSidesValue(const StyleValues &values, EdgeSetId set)
{
    const qsizetype kept = keptShorthand(values, set);
    if (kept >= 0) {
        const QString value = values.other.at(kept).value.trimmed();
        if (!value.contains(QLatin1Char(' ')))
            return value;
        return std::nullopt;
    }
    const EdgeSet &edges = values.edgeSet(set);
    const QString &top = edges.Top;
    if (top.isEmpty() || edges.Right != top || edges.Bottom != top || edges.Left != top)
        return std::nullopt;
    return top;
}

QString SideValue(const StyleValues &values, EdgeSetId set, Edge edge)
{
    const qsizetype kept = keptShorthand(values, set);
    if (kept < 0)
        return values.edgeSet(set).edge(edge);
    const QStringList parts = values.other.at(kept).value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return QString();
    // One to four values: top, right, bottom, left, each missing one taken from its opposite.
    const int n = int(std::min<qsizetype>(parts.size(), 4));
    switch (edge) {
    case Edge::Top: return parts.at(0);
    case Edge::Right: return parts.at(n >= 2 ? 1 : 0);
    case Edge::Bottom: return parts.at(n >= 3 ? 2 : 0);
    case Edge::Left: return parts.at(n == 4 ? 3 : n >= 2 ? 1 : 0);
    }
    return QString();
}

void SetAllSides(StyleValues &values, EdgeSetId set, const QString &value)
{
    const QString name = BoxShorthandName(set);
    if (name.isEmpty())
        return;
    values.edgeSet(set).clear();
    const qsizetype kept = keptShorthand(values, set);
    const QString v = value.trimmed();
    if (v.isEmpty()) {
        if (kept >= 0)
            values.other.removeAt(kept);
        return;
    }
    if (kept >= 0) {
        values.other[kept].value = v;
        return;
    }
    OtherDeclaration d { name, v };
    d.anchor = FallbackSlot(firstSideName(set));
    values.other.append(d);
}

void SetSide(StyleValues &values, EdgeSetId set, Edge edge, const QString &value)
{
    const qsizetype kept = keptShorthand(values, set);
    if (kept >= 0) {
        EdgeSet spread;
        for (Edge e : kEdges)
            spread.edge(e) = SideValue(values, set, e);
        values.other.removeAt(kept);
        values.edgeSet(set) = spread;
    }
    values.edgeSet(set).edge(edge) = value;
}

void KeepWrittenShorthands(StyleValues &values, const QString &definition)
{
    const QList<DeclarationRow> rows = ReadDeclarationRows(definition);
    for (EdgeSetId set : { EdgeSetId::Margin, EdgeSetId::Padding, EdgeSetId::BorderWidth }) {
        const QString name = BoxShorthandName(set);
        const QString sidePrefix = name == QLatin1String("border-width") ? QStringLiteral("border-")
                                                                         : name + QLatin1Char('-');
        bool shorthandLast = false;
        for (const DeclarationRow &row : rows) {
            if (!row.enabled || row.important)
                continue;
            if (row.name.compare(name, Qt::CaseInsensitive) == 0)
                shorthandLast = true;
            else if (row.name.startsWith(sidePrefix, Qt::CaseInsensitive)
                     && (set != EdgeSetId::BorderWidth
                         || row.name.endsWith(QLatin1String("-width"), Qt::CaseInsensitive)))
                shorthandLast = false;
        }
        if (!shorthandLast || keptShorthand(values, set) >= 0)
            continue;
        if (const std::optional<QString> all = AllSidesValue(values, set))
            SetAllSides(values, set, *all);
    }
}

} // namespace corvanel
