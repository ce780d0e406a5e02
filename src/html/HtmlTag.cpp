/*
 * Reads one tag at a time out of page text, quotes attribute values and finds out which letter
 * case a page prefers for its tags and attributes. ReadHtmlTag is the scanner behind it: TagEnd
 * takes only the closing position from it, and LetterCaseOf walks the page with both to count
 * names by case. The resulting PageLetterCase then gives new tag and attribute names the page's
 * own look. IsTagAt does not use the scanner and checks just the name at one position.
 */
#include "html/HtmlTag.h"

namespace corvanel {

bool IsHtmlBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n')
        || c == QLatin1Char('\f');
}

namespace {

// Whether a name holds letters of one case only: 1 all lower, 2 all upper, 0 neither (no letters,
// or both cases).
int caseOf(QStringView name)
{
    bool lower = false;
    bool upper = false;
    for (const QChar c : name) {
        lower = lower || c.isLower();
        upper = upper || c.isUpper();
    }
    // Equal flags mean no cased letters at all ("=") or both cases ("httpEquiv"); LetterCaseOf
    // collects these under index 0, which takes no part in its decision.
    if (lower == upper)
        return 0;
    return lower ? 1 : 2;
}

} // namespace

// With duplicate attributes the first one wins. The pointer leads into this tag's own list, so it
// must not outlive the tag or a change of that list.
const TagAttribute *HtmlTag::find(QStringView attributeName) const
{
    for (const TagAttribute &a : attributes)
        if (QStringView(a.name).compare(attributeName, Qt::CaseInsensitive) == 0)
            return &a;
    return nullptr;
}

// A missing attribute and one with an empty value both give empty text; find tells them apart.
QString HtmlTag::value(QStringView attributeName) const
{
    const TagAttribute *a = find(attributeName);
    return a ? a->value : QString();
}

// The text must begin at the tag's "<", which is skipped unchecked, and the positions stored count
// from there. A "/" after it is skipped too, so "</HEAD>" has the name HEAD. Each pass of the main
// loop moves on by at least one character, so it ends on broken markup as well.
HtmlTag ReadHtmlTag(QStringView text)
{
    HtmlTag tag;
    const qsizetype n = text.size();
    qsizetype i = 1; // after the "<"
    if (i < n && text.at(i) == QLatin1Char('/'))
        ++i;
    const qsizetype nameStart = i;
    while (i < n && !IsHtmlBlank(text.at(i)) && text.at(i) != QLatin1Char('/')
           && text.at(i) != QLatin1Char('>'))
        ++i;
    tag.name = text.mid(nameStart, i - nameStart).toString();
    while (i < n) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('>')) {
            // Set only for a ">" met outside a value: in <META content="a>b"> the first one
            // belongs to the value and the last one closes the tag.
            tag.closeAt = i;
            break;
        }
        if (IsHtmlBlank(c) || c == QLatin1Char('/')) {
            ++i;
            continue;
        }
        TagAttribute a;
        a.nameStart = i;
        // A name may begin with "=" (a browser reads it so); after that, "=" ends it.
        ++i;
        while (i < n && !IsHtmlBlank(text.at(i)) && text.at(i) != QLatin1Char('/')
               && text.at(i) != QLatin1Char('>') && text.at(i) != QLatin1Char('='))
            ++i;
        a.name = text.mid(a.nameStart, i - a.nameStart).toString();
        a.end = i;
        // j looks ahead over blanks for an "=", while i stays behind the name. If there is none,
        // a.end does not take in the blanks and the next pass starts from i.
        qsizetype j = i;
        while (j < n && IsHtmlBlank(text.at(j)))
            ++j;
        if (j < n && text.at(j) == QLatin1Char('=')) {
            a.hasValue = true;
            ++j;
            while (j < n && IsHtmlBlank(text.at(j)))
                ++j;
            if (j < n && (text.at(j) == QLatin1Char('"') || text.at(j) == QLatin1Char('\''))) {
                a.quote = text.at(j);
                a.valueStart = j + 1;
                // A quote that is never closed takes the rest of the text as its value, and the
                // tag then has no closing position. The qMin below keeps i from passing the end in
                // that case.
                qsizetype close = text.indexOf(a.quote, j + 1);
                if (close < 0)
                    close = n;
                a.value = text.mid(a.valueStart, close - a.valueStart).toString();
                i = qMin(close + 1, n);
            } else {
                a.valueStart = j;
                // A "/" does not end an unquoted value, so <a href=x/> gives "x/".
                while (j < n && !IsHtmlBlank(text.at(j)) && text.at(j) != QLatin1Char('>'))
                    ++j;
                a.value = text.mid(a.valueStart, j - a.valueStart).toString();
                i = j;
            }
            a.end = i;
        }
        tag.attributes.push_back(a);
    }
    return tag;
}

// Gives the position of the ">" itself, counted in the whole text, or -1 for a tag that is never
// closed; callers add 1 to get past it.
qsizetype TagEnd(QStringView text, qsizetype at)
{
    const qsizetype close = ReadHtmlTag(text.mid(at)).closeAt;
    return close < 0 ? -1 : at + close;
}

// A closing tag is asked for with the slash in the name, such as "/head". The character after the
// name must end it, so "head" does not match "<HEADER>", while a name that ends the text does
// match.
bool IsTagAt(QStringView text, qsizetype at, QLatin1String name)
{
    if (at < 0 || at >= text.size() || text.at(at) != QLatin1Char('<'))
        return false;
    qsizetype i = at + 1;
    if (i < text.size() && text.at(i) == QLatin1Char('/') && !name.startsWith(QLatin1Char('/')))
        return false;
    if (text.mid(i, name.size()).compare(name, Qt::CaseInsensitive) != 0)
        return false;
    i += name.size();
    return i >= text.size() || IsHtmlBlank(text.at(i)) || text.at(i) == QLatin1Char('/')
        || text.at(i) == QLatin1Char('>');
}

// Double quotes come first, then single ones; only a value that holds both kinds is changed, with
// its double quotes written as &quot;.
QString QuotedAttributeValue(const QString &value)
{
    const QChar dq = QLatin1Char('"');
    if (!value.contains(dq))
        return dq + value + dq;
    if (!value.contains(QLatin1Char('\'')))
        return QLatin1Char('\'') + value + QLatin1Char('\'');
    QString escaped = value;
    escaped.replace(dq, QLatin1String("&quot;"));
    return dq + escaped + dq;
}

QString PageLetterCase::tag(QLatin1String upperName) const
{
    const QString name(upperName);
    return lowerTags ? name.toLower() : name;
}

// The page's attributes decide first. When neither case leads among them, lower-case tags make the
// name lower case, and otherwise it stays as passed in.
QString PageLetterCase::attribute(QLatin1String defaultName) const
{
    const QString name(defaultName);
    if (lowerAttributes)
        return name.toLower();
    if (upperAttributes)
        return name.toUpper();
    return lowerTags ? name.toLower() : name;
}

PageLetterCase LetterCaseOf(QStringView page)
{
    qsizetype tagCount[3] = { 0, 0, 0 };
    qsizetype attributeCount[3] = { 0, 0, 0 };
    const qsizetype n = page.size();
    qsizetype at = page.indexOf(QLatin1Char('<'));
    while (at >= 0 && at + 1 < n) {
        qsizetype next = at + 1;
        const QStringView rest = page.mid(at);
        // Comments are skipped as a whole before the "<!" test, which would stop at the first ">"
        // inside them.
        if (rest.startsWith(QLatin1String("<!--"))) {
            const qsizetype end = page.indexOf(QLatin1String("-->"), at + 4);
            next = end < 0 ? n : end + 3;
        } else if (rest.startsWith(QLatin1String("<!")) || rest.startsWith(QLatin1String("<?"))) {
            const qsizetype end = page.indexOf(QLatin1Char('>'), at);
            next = end < 0 ? n : end + 1;
        } else {
            // Only a letter after "<" or "</" begins a tag; for text such as "a < 5" the search
            // goes on one character further.
            const QChar first = page.at(at + 1) == QLatin1Char('/') && at + 2 < n ? page.at(at + 2)
                                                                                  : page.at(at + 1);
            if (first.isLetter()) {
                const qsizetype end = TagEnd(page, at);
                const QStringView text = end < 0 ? rest : page.mid(at, end - at + 1);
                const HtmlTag tag = ReadHtmlTag(text);
                ++tagCount[caseOf(tag.name)];
                for (const TagAttribute &a : tag.attributes)
                    ++attributeCount[caseOf(a.name)];
                next = end < 0 ? n : end + 1;
                // The text of a script or style block is no markup.
                for (const QLatin1String raw : { QLatin1String("script"), QLatin1String("style") }) {
                    // ReadHtmlTag drops the slash from the name, so closing tags are ruled out
                    // here; otherwise "</script>" would skip the markup up to the next one.
                    // Stopping at the closing tag, not behind it, lets that tag be counted too.
                    if (page.at(at + 1) != QLatin1Char('/')
                        && tag.name.compare(raw, Qt::CaseInsensitive) == 0) {
                        const qsizetype close = page.indexOf(QLatin1String("</") + raw, next,
                                                             Qt::CaseInsensitive);
                        next = close < 0 ? n : close;
                    }
                }
            }
        }
        at = next >= n ? -1 : page.indexOf(QLatin1Char('<'), next);
    }
    PageLetterCase result;
    // A strict majority decides: <HTML><body><p> counts two lower and one upper, so lowerTags is
    // set. A tie leaves it false, and a tie among attributes leaves both attribute flags false.
    result.lowerTags = tagCount[1] > tagCount[2];
    result.lowerAttributes = attributeCount[1] > attributeCount[2];
    result.upperAttributes = attributeCount[2] > attributeCount[1];
    return result;
}

} // namespace corvanel
