#include "core/TextFinder.h"

#include <algorithm>

namespace corvanel {

namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

} // namespace

Qt::CaseSensitivity TextFinder::caseSensitivity() const
{
    return m_options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
}

bool TextFinder::wholeWordAt(const QString &text, qsizetype start) const
{
    const qsizetype end = start + m_sought.size();
    return (start == 0 || !isWordChar(text.at(start - 1)))
        && (end >= text.size() || !isWordChar(text.at(end)));
}

qsizetype TextFinder::nextFrom(const QString &text, qsizetype from) const
{
    if (m_sought.isEmpty())
        return -1;
    from = std::clamp<qsizetype>(from, 0, text.size());
    while (true) {
        const qsizetype at = text.indexOf(m_sought, from, caseSensitivity());
        if (at < 0 || !m_options.wholeWord || wholeWordAt(text, at))
            return at;
        from = at + 1;
    }
}

qsizetype TextFinder::previousBefore(const QString &text, qsizetype before) const
{
    if (m_sought.isEmpty())
        return -1;
    // lastIndexOf takes a negative position as counted from the end: the search stops at 0.
    qsizetype from = std::min(before, text.size()) - 1;
    while (from >= 0) {
        const qsizetype at = text.lastIndexOf(m_sought, from, caseSensitivity());
        if (at < 0 || !m_options.wholeWord || wholeWordAt(text, at))
            return at;
        from = at - 1;
    }
    return -1;
}

FindMatch TextFinder::findNext(const QString &text, qsizetype from) const
{
    qsizetype at = nextFrom(text, from);
    bool wrapped = false;
    if (at < 0 && m_options.wrapAround && from > 0) {
        at = nextFrom(text, 0);
        wrapped = true;
    }
    if (at < 0)
        return {};
    return { at, m_sought.size(), wrapped };
}

FindMatch TextFinder::findPrevious(const QString &text, qsizetype before) const
{
    qsizetype at = previousBefore(text, before);
    bool wrapped = false;
    if (at < 0 && m_options.wrapAround && before < text.size()) {
        at = previousBefore(text, text.size());
        wrapped = true;
    }
    if (at < 0)
        return {};
    return { at, m_sought.size(), wrapped };
}

bool TextFinder::isMatchAt(const QString &text, qsizetype start, qsizetype length) const
{
    if (m_sought.isEmpty() || length != m_sought.size() || start < 0 || start + length > text.size())
        return false;
    if (QStringView(text).mid(start, length).compare(m_sought, caseSensitivity()) != 0)
        return false;
    return !m_options.wholeWord || wholeWordAt(text, start);
}

qsizetype TextFinder::count(const QString &text) const
{
    return countBefore(text, text.size());
}

qsizetype TextFinder::countBefore(const QString &text, qsizetype position) const
{
    qsizetype matches = 0;
    for (qsizetype at = nextFrom(text, 0); at >= 0 && at < position;
         at = nextFrom(text, at + m_sought.size()))
        ++matches;
    return matches;
}

Replacement TextFinder::replaceAll(const QString &text, const QString &with) const
{
    Replacement result;
    qsizetype at = nextFrom(text, 0);
    if (at < 0)
        return result;
    const qsizetype first = at;
    qsizetype end = first;
    QString replaced;
    while (at >= 0) {
        replaced += QStringView(text).mid(end, at - end);
        replaced += with;
        end = at + m_sought.size();
        ++result.count;
        at = nextFrom(text, end);
    }
    result.change = { first, text.mid(first, end - first), replaced };
    return result;
}

} // namespace corvanel
