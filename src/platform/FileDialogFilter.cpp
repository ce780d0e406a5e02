#include "platform/FileDialogFilter.h"

namespace corvanel {

namespace {

QStringList patternsOf(const QString &list)
{
    QStringList patterns;
    const QStringList pieces = list.split(QLatin1Char(';'));
    for (const QString &piece : pieces) {
        const QString pattern = piece.trimmed();
        if (pattern.isEmpty())
            continue;
        patterns << (pattern == QLatin1String("*.*") ? QStringLiteral("*") : pattern);
    }
    if (patterns.isEmpty())
        patterns << QStringLiteral("*");
    return patterns;
}

// "HTML Files (*.html;*.htm)" -> "HTML Files"; a closing "(...)" without a wildcard stays.
QString descriptionOf(const QString &text)
{
    QString description = text.trimmed();
    if (description.endsWith(QLatin1Char(')'))) {
        const qsizetype open = description.lastIndexOf(QLatin1Char('('));
        if (open >= 0 && description.indexOf(QLatin1Char('*'), open) >= 0)
            description = description.left(open).trimmed();
    }
    return description;
}

} // namespace

QStringList FileDialogNameFilters(const QString &filter)
{
    QStringList filters;
    if (filter.trimmed().isEmpty())
        return filters;
    const QStringList parts = filter.split(QLatin1Char('|'));
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QString description = descriptionOf(parts.at(i));
        const QString patterns =
            patternsOf(i + 1 < parts.size() ? parts.at(i + 1) : QString()).join(QLatin1Char(' '));
        if (description.isEmpty())
            filters << patterns;
        else
            filters << description + QLatin1String(" (") + patterns + QLatin1Char(')');
    }
    return filters;
}

} // namespace corvanel
