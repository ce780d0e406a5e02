#include "css/StyleHeader.h"

namespace corvanel {

QString ReadHeaderValue(const QString &t)
{
    const QChar quote = QLatin1Char('"');
    if (t.startsWith(quote)) {
        const qsizetype close = t.indexOf(quote, 1);
        return close < 0 ? t.mid(1) : t.mid(1, close - 1);
    }
    for (qsizetype i = 0; i < t.size(); ++i) {
        const char16_t c = t.at(i).unicode();
        if (c == u' ' || c == u'\r' || c == u'\v')
            return t.left(i);
    }
    return t;
}

static QString valueAfter(const QString &header, const QString &name, const QString &fallback)
{
    const qsizetype p = header.indexOf(name); // exact: letter case counts
    if (p < 0)
        return fallback;
    return ReadHeaderValue(header.mid(p + name.size()));
}

StyleHeaderFields ParseStyleHeader(const QString &header)
{
    StyleHeaderFields fields;
    fields.type = valueAfter(header, QStringLiteral("type="), QStringLiteral("text/css"));
    fields.title = valueAfter(header, QStringLiteral("title="), QStringLiteral("A Style Sheet"));
    return fields;
}

QString ComposeStyleHeader(const StyleHeaderFields &fields)
{
    const QString quote = QStringLiteral("\"");
    return QStringLiteral("<style type=") + quote + fields.type + quote + QStringLiteral(" title=") + quote
        + fields.title + quote + QStringLiteral(">");
}

} // namespace corvanel
