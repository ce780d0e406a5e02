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

namespace {

// The four characters that would end the value or the tag, as character references.
QString escaped(const QString &value)
{
    QString out = value;
    out.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    out.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    out.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    out.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    return out;
}

QString unescaped(const QString &value)
{
    if (!value.contains(QLatin1Char('&')))
        return value;
    QString out;
    out.reserve(value.size());
    static const struct {
        QLatin1String reference;
        QChar character;
    } references[] = { { QLatin1String("&amp;"), QLatin1Char('&') },
                       { QLatin1String("&lt;"), QLatin1Char('<') },
                       { QLatin1String("&gt;"), QLatin1Char('>') },
                       { QLatin1String("&quot;"), QLatin1Char('"') } };
    for (qsizetype i = 0; i < value.size(); ++i) {
        bool replaced = false;
        for (const auto &r : references) {
            if (QStringView(value).mid(i).startsWith(r.reference)) {
                out += r.character;
                i += r.reference.size() - 1;
                replaced = true;
                break;
            }
        }
        if (!replaced)
            out += value.at(i);
    }
    return out;
}

} // namespace

StyleHeaderFields ParseStyleHeader(const QString &header)
{
    StyleHeaderFields fields;
    fields.type = unescaped(valueAfter(header, QStringLiteral("type="), QStringLiteral("text/css")));
    fields.title = unescaped(valueAfter(header, QStringLiteral("title="), QStringLiteral("A Style Sheet")));
    return fields;
}

QString ComposeStyleHeader(const StyleHeaderFields &fields)
{
    const QString quote = QStringLiteral("\"");
    return QStringLiteral("<style type=") + quote + escaped(fields.type) + quote + QStringLiteral(" title=")
        + quote + escaped(fields.title) + quote + QStringLiteral(">");
}

} // namespace corvanel
