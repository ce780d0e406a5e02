#include "html/HtmlText.h"

namespace corvanel {

QString LowerSameLength(const QString &text)
{
    QString out(text);
    for (QChar &c : out)
        c = c.toLower();
    return out;
}

QString ReadAttributeValueAt(const QString &text, qsizetype start, qsizetype end)
{
    if (end < 0 || end > text.size())
        end = text.size();
    if (start < 0 || start >= end)
        return QString();
    auto findIn = [&](QChar c, qsizetype from) {
        const qsizetype at = text.indexOf(c, from);
        return (at < 0 || at >= end) ? qsizetype(-1) : at;
    };
    if (text.at(start) == QLatin1Char('"')) {
        qsizetype close = findIn(QLatin1Char('"'), start + 1);
        if (close < 0)
            close = end;
        return text.mid(start + 1, close - start - 1);
    }
    qsizetype stop = findIn(QLatin1Char(' '), start);
    if (stop < 0)
        stop = findIn(QLatin1Char('>'), start);
    if (stop < 0)
        stop = end;
    return text.mid(start, stop - start);
}

} // namespace corvanel
