#include "html/HtmlText.h"

#include "core/TextHelpers.h"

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

QString StripTags(const QString &text)
{
    // Text before the first "<" holds no "<", so after a cut the next tag is searched in the text
    // that followed the cut: one pass over the text.
    QString out;
    out.reserve(text.size());
    qsizetype pos = 0;
    const qsizetype n = text.size();
    while (pos < n) {
        const qsizetype a = text.indexOf(QLatin1Char('<'), pos);
        if (a < 0)
            break;
        const qsizetype b = text.indexOf(QLatin1Char('>'), a);
        if (b < 0)
            break;
        out.append(QStringView(text).mid(pos, a - pos));
        pos = b + 1;
    }
    out.append(QStringView(text).mid(pos));
    return TrimSpaces(out);
}

QString GetAttributeValue(const QString &tagText, const QString &name)
{
    if (tagText.isEmpty())
        return QString();
    const QString upper = UpperSameLength(tagText);
    const qsizetype at = upper.indexOf(UpperSameLength(name));
    if (at < 0)
        return QString();
    const qsizetype eq = tagText.indexOf(QLatin1Char('='), at);
    if (eq < 0)
        return QString();
    const qsizetype q1 = tagText.indexOf(QLatin1Char('"'), eq + 1);
    if (q1 < 0)
        return QString();
    const qsizetype q2 = tagText.indexOf(QLatin1Char('"'), q1 + 1);
    if (q2 < 0)
        return QString();
    return tagText.mid(q1 + 1, q2 - q1 - 1);
}

QString GetElementBlock(const QString &text, const QString &name)
{
    const QString upper = UpperSameLength(text);
    const QString upperName = UpperSameLength(name);
    const qsizetype namePos = InStr(upper, upperName);
    if (namePos <= 1)
        return QString();
    const qsizetype start = namePos - 1;
    const QString mark = QStringLiteral("</") + upperName;
    const qsizetype closing = InStr(start, upper, mark);
    if (closing <= 8)
        return QString();
    return Mid(text, start, closing + mark.size() + 1 - start);
}

} // namespace corvanel
