#include "css/SelectorText.h"

#include <QRegularExpression>

#include <algorithm>

namespace corvanel {

namespace {

bool isAsciiLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

bool isHexDigit(char16_t c)
{
    return isDigit(c) || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
}

char32_t hexValue(char16_t c)
{
    if (isDigit(c))
        return c - u'0';
    return (c | 0x20) - u'a' + 10;
}

bool isLineBreak(char16_t c)
{
    return c == u'\n' || c == u'\r' || c == u'\f';
}

bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || isLineBreak(c);
}

bool isNameStart(char16_t c)
{
    return isAsciiLetter(c) || c == u'_' || c >= 0x80;
}

bool isNameChar(char16_t c)
{
    return isNameStart(c) || isDigit(c) || c == u'-';
}

// A backslash at i that escapes the character after it (not a line break, not the end).
bool isEscapeAt(QStringView s, qsizetype i)
{
    return i + 1 < s.size() && s[i] == u'\\' && !isLineBreak(s[i + 1].unicode());
}

bool identStartsAt(QStringView s, qsizetype i)
{
    if (i >= s.size())
        return false;
    const char16_t c = s[i].unicode();
    if (c == u'-') {
        if (i + 1 >= s.size())
            return false;
        const char16_t d = s[i + 1].unicode();
        return isNameStart(d) || d == u'-' || isEscapeAt(s, i + 1);
    }
    return isNameStart(c) || isEscapeAt(s, i);
}

// Reads the escape whose backslash stands at i into name; returns the position after it.
qsizetype readEscape(QStringView s, qsizetype i, QString *name)
{
    qsizetype j = i + 1;
    if (isHexDigit(s[j].unicode())) {
        char32_t code = 0;
        const qsizetype first = j;
        while (j < s.size() && j - first < 6 && isHexDigit(s[j].unicode())) {
            code = code * 16 + hexValue(s[j].unicode());
            ++j;
        }
        if (j < s.size() && s[j] == u'\r' && j + 1 < s.size() && s[j + 1] == u'\n')
            j += 2;
        else if (j < s.size() && isBlank(s[j].unicode()))
            ++j;
        if (code == 0 || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
            code = 0xFFFD;
        if (name)
            name->append(QString::fromUcs4(&code, 1));
        return j;
    }
    if (name)
        name->append(s[j]);
    return j + 1;
}

// Reads the identifier at i (see identStartsAt) with its escapes resolved; returns the position
// after it, or i when none starts there.
qsizetype readIdent(QStringView s, qsizetype i, QString *name = nullptr)
{
    if (!identStartsAt(s, i))
        return i;
    qsizetype j = i;
    while (j < s.size()) {
        const char16_t c = s[j].unicode();
        if (c == u'\\') {
            if (!isEscapeAt(s, j))
                break;
            j = readEscape(s, j, name);
        } else if (isNameChar(c)) {
            if (name)
                name->append(s[j]);
            ++j;
        } else {
            break;
        }
    }
    return j;
}

// The position after the string whose quote stands at i (its end when it is never closed).
qsizetype skipString(QStringView s, qsizetype i)
{
    const QChar quote = s[i];
    qsizetype j = i + 1;
    while (j < s.size()) {
        if (s[j] == u'\\')
            j += 2;
        else if (s[j] == quote)
            return j + 1;
        else
            ++j;
    }
    return s.size();
}

// The position after the bracket that closes the one at i, strings and nested brackets passed over;
// the end when it is never closed.
qsizetype skipBalanced(QStringView s, qsizetype i)
{
    int depth = 0;
    qsizetype j = i;
    while (j < s.size()) {
        const char16_t c = s[j].unicode();
        if (c == u'"' || c == u'\'') {
            j = skipString(s, j);
            continue;
        }
        if (c == u'\\') {
            j += 2;
            continue;
        }
        if (c == u'(' || c == u'[')
            ++depth;
        else if ((c == u')' || c == u']') && --depth == 0)
            return j + 1;
        ++j;
    }
    return s.size();
}

// The text with each comment replaced by a space.
QString withoutComments(QStringView s)
{
    QString out;
    out.reserve(s.size());
    qsizetype i = 0;
    while (i < s.size()) {
        const char16_t c = s[i].unicode();
        if (c == u'/' && i + 1 < s.size() && s[i + 1] == u'*') {
            const qsizetype close = s.indexOf(u"*/", i + 2);
            i = close < 0 ? s.size() : close + 2;
            out.append(u' ');
        } else if (c == u'"' || c == u'\'') {
            const qsizetype end = skipString(s, i);
            out.append(s.mid(i, end - i));
            i = end;
        } else if (c == u'\\' && i + 1 < s.size()) {
            out.append(s.mid(i, 2));
            i += 2;
        } else {
            out.append(s[i]);
            ++i;
        }
    }
    return out;
}

Specificity heaviestOf(QStringView list)
{
    Specificity heaviest;
    for (const QString &selector : SplitSelectorList(list))
        heaviest = std::max(heaviest, SelectorSpecificity(selector));
    return heaviest;
}

void add(Specificity &to, const Specificity &more)
{
    to.ids += more.ids;
    to.classes += more.classes;
    to.types += more.types;
}

bool isOldPseudoElement(const QString &name)
{
    return name == QLatin1String("before") || name == QLatin1String("after")
        || name == QLatin1String("first-line") || name == QLatin1String("first-letter");
}

} // namespace

QStringList SplitSelectorList(QStringView list)
{
    const QString text = withoutComments(list);
    const QStringView s(text);
    QStringList selectors;
    int depth = 0;
    qsizetype from = 0;
    qsizetype i = 0;
    const auto take = [&](qsizetype end) {
        const QString part = s.mid(from, end - from).trimmed().toString();
        if (!part.isEmpty())
            selectors.append(part);
    };
    while (i < s.size()) {
        const char16_t c = s[i].unicode();
        if (c == u'"' || c == u'\'') {
            i = skipString(s, i);
            continue;
        }
        if (c == u'\\') {
            i += 2;
            continue;
        }
        if (c == u'(' || c == u'[')
            ++depth;
        else if ((c == u')' || c == u']') && depth > 0)
            --depth;
        else if (c == u',' && depth == 0) {
            take(i);
            from = i + 1;
        }
        ++i;
    }
    take(s.size());
    return selectors;
}

Specificity SelectorSpecificity(QStringView selector)
{
    const QString text = withoutComments(selector);
    const QStringView s(text);
    Specificity result;
    qsizetype i = 0;
    while (i < s.size()) {
        const char16_t c = s[i].unicode();
        if (c == u'#' || c == u'.') {
            const qsizetype end = readIdent(s, i + 1);
            if (end > i + 1)
                ++(c == u'#' ? result.ids : result.classes);
            i = std::max(end, i + 1);
        } else if (c == u'[') {
            ++result.classes;
            i = skipBalanced(s, i);
        } else if (c == u':' && i + 1 < s.size() && s[i + 1] == u':') {
            const qsizetype end = readIdent(s, i + 2);
            ++result.types;
            i = (end < s.size() && s[end] == u'(') ? skipBalanced(s, end) : std::max(end, i + 2);
        } else if (c == u':') {
            QString name;
            const qsizetype end = readIdent(s, i + 1, &name);
            name = name.toLower();
            if (end < s.size() && s[end] == u'(') {
                const qsizetype close = skipBalanced(s, end);
                const qsizetype argEnd = (close > end + 1 && s[close - 1] == u')') ? close - 1 : close;
                const QStringView argument = s.mid(end + 1, argEnd - end - 1);
                if (name == QLatin1String("where")) {
                    // weighs nothing
                } else if (name == QLatin1String("is") || name == QLatin1String("not")
                           || name == QLatin1String("has") || name == QLatin1String("matches")
                           || name == QLatin1String("-webkit-any") || name == QLatin1String("-moz-any")) {
                    add(result, heaviestOf(argument));
                } else if (name == QLatin1String("nth-child") || name == QLatin1String("nth-last-child")) {
                    ++result.classes;
                    static const QRegularExpression of(QStringLiteral("\\sof\\s"),
                                                       QRegularExpression::CaseInsensitiveOption);
                    const QRegularExpressionMatch match = of.match(argument);
                    if (match.hasMatch())
                        add(result, heaviestOf(argument.mid(match.capturedEnd())));
                } else {
                    ++result.classes;
                }
                i = close;
            } else {
                ++(isOldPseudoElement(name) ? result.types : result.classes);
                i = std::max(end, i + 1);
            }
        } else if (identStartsAt(s, i)) {
            const qsizetype end = readIdent(s, i);
            if (end < s.size() && s[end] == u'|' && !(end + 1 < s.size() && s[end + 1] == u'|'))
                i = end + 1; // a namespace prefix
            else {
                ++result.types;
                i = end;
            }
        } else {
            ++i; // "*", combinators, blanks
        }
    }
    return result;
}

std::optional<SimpleCompound> ReadSimpleCompound(QStringView selector)
{
    const QString text = withoutComments(selector).trimmed();
    const QStringView s(text);
    if (s.isEmpty())
        return std::nullopt;
    SimpleCompound compound;
    qsizetype i = 0;
    if (s[0] == u'*') {
        i = 1;
    } else if (identStartsAt(s, 0)) {
        QString type;
        i = readIdent(s, 0, &type);
        for (QChar &ch : type) {
            if (ch.unicode() < 0x80)
                ch = ch.toLower();
        }
        compound.type = type;
    }
    while (i < s.size()) {
        const char16_t c = s[i].unicode();
        if (c != u'#' && c != u'.')
            return std::nullopt;
        QString name;
        const qsizetype end = readIdent(s, i + 1, &name);
        if (end == i + 1)
            return std::nullopt;
        (c == u'#' ? compound.ids : compound.classes).append(name);
        i = end;
    }
    if (compound.type.isEmpty() && compound.classes.isEmpty() && compound.ids.isEmpty())
        return std::nullopt;
    return compound;
}

} // namespace corvanel
