#include "core/TextHelpers.h"

#include <limits>

namespace corvanel {

namespace {

int hexDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

} // namespace

// QString::toUpper may lengthen a text ("ß" becomes "SS"); this copy keeps every position.
QString UpperSameLength(const QString &text)
{
    QString out = text;
    QChar *p = out.data();
    for (qsizetype i = 0, n = out.size(); i < n; ++i)
        p[i] = p[i].toUpper();
    return out;
}

QString NewLine()
{
    return QStringLiteral("\r\n");
}

QString TrimSpaces(const QString &text)
{
    const QStringView trimmed = TrimSpacesView(text);
    return trimmed.size() == text.size() ? text : trimmed.toString();
}

QStringView TrimSpacesView(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text[begin] == u' ')
        ++begin;
    while (end > begin && text[end - 1] == u' ')
        --end;
    return text.mid(begin, end - begin);
}

qsizetype InStr(qsizetype start, const QString &text, const QString &sought)
{
    if (start < 1)
        start = 1;
    if (start > text.size() + 1)
        return 0;
    const qsizetype found = text.indexOf(sought, start - 1);
    return found < 0 ? 0 : found + 1;
}

qsizetype InStr(const QString &text, const QString &sought)
{
    return InStr(1, text, sought);
}

qsizetype InStrRev(const QString &text, const QString &sought)
{
    if (sought.isEmpty())
        return text.size();
    // The search starts where the sought text last fits. Left to its default start, Qt's search
    // also tries the position just past the end and finds a sought NUL character in the text's
    // terminator there.
    const qsizetype from = text.size() - sought.size();
    if (from < 0)
        return 0;
    const qsizetype found = text.lastIndexOf(sought, from);
    return found < 0 ? 0 : found + 1;
}

QString Mid(const QString &text, qsizetype start, qsizetype length)
{
    if (start < 1)
        start = 1;
    if (start > text.size())
        return QString();
    if (length < 0)
        return text.mid(start - 1);
    return text.mid(start - 1, length);
}

qsizetype CountOccurrences(const QString &text, const QString &sought)
{
    if (text.isEmpty() || sought.isEmpty())
        return 0;
    qsizetype count = 0;
    qsizetype from = 0;
    for (;;) {
        const qsizetype p = text.indexOf(sought, from);
        if (p < 0)
            break;
        ++count;
        from = p + 1;
    }
    return count;
}

QString RemoveOccurrences(const QString &text, const QString &sought, bool all)
{
    if (sought.isEmpty())
        return TrimSpaces(text);
    const qsizetype passes = all ? CountOccurrences(text, sought) : 1;
    // Every pass searches from the place of the previous cut, so the text before it is final: the
    // pieces between the cut occurrences are copied once.
    QString out;
    out.reserve(text.size());
    qsizetype pos = 0;
    for (qsizetype i = 0; i < passes; ++i) {
        const qsizetype p = text.indexOf(sought, pos);
        if (p < 0)
            break;
        out.append(QStringView(text).mid(pos, p - pos));
        pos = p + sought.size();
    }
    out.append(QStringView(text).mid(pos));
    return TrimSpaces(out);
}

bool IsNonNameChar(const QString &c)
{
    if (c.isEmpty())
        return true;
    const char16_t u = c.at(0).unicode();
    if ((u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9'))
        return false;
    return !(u == u'#' || u == u'.' || u == u'_');
}

qint32 HexToColour(const QString &text)
{
    QString digits = UpperSameLength(TrimSpaces(text));
    if (digits.startsWith(QLatin1Char('#')))
        digits.remove(0, 1);
    switch (digits.size()) {
    case 2: digits += QStringLiteral("0000"); break;
    case 4: digits = digits.mid(2, 2) + digits.mid(0, 2) + QStringLiteral("00"); break;
    case 6: digits = digits.mid(4, 2) + digits.mid(2, 2) + digits.mid(0, 2); break;
    default: break;
    }
    qint32 value = 0;
    constexpr qint32 largest = std::numeric_limits<qint32>::max();
    for (QChar c : digits) {
        const int d = hexDigitValue(c);
        if (d < 0)
            return 0;
        if (value > (largest - d) / 16)
            continue; // the digit would carry the value past the largest number: skipped
        value = value * 16 + d;
    }
    return value;
}

void BackslashesToSlashes(QString &text)
{
    text.replace(QLatin1Char('\\'), QLatin1Char('/'));
}

void WhitespaceToSpaces(QString &text)
{
    QChar *p = text.data();
    for (qsizetype i = 0, n = text.size(); i < n; ++i) {
        const char16_t u = p[i].unicode();
        if (u == u'\r' || u == u'\n' || u == u'\t')
            p[i] = QLatin1Char(' ');
    }
}

QString EscapeUrl(const QString &text)
{
    if (text.isEmpty())
        return text;
    QString out;
    out.reserve(text.size() + text.size() / 4);
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\')) {
            // A backslash escapes what follows: it and the next two characters are left as they are.
            out.append(QStringView(text).mid(i, 3));
            i += 3;
            continue;
        }
        switch (c.unicode()) {
        case u'(':
        case u')':
        case u',':
        case u' ':
        case u'\'':
        case u'"': out.append(QLatin1Char('\\')); break;
        default: break;
        }
        out.append(c);
        ++i;
    }
    return out;
}

} // namespace corvanel
