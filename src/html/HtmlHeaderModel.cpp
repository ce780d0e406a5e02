#include "html/HtmlHeaderModel.h"

#include "core/TextHelpers.h"
#include "html/HtmlText.h"

#include <vector>

namespace corvanel {

namespace {

const QChar dq = QLatin1Char('"');
const QChar tab = QLatin1Char('\t');

// The first `mark` (upper case, such as "<HEAD") at or after `from` in the upper-cased text that is
// a whole tag name: "<HEAD" does not stand for "<HEADER".
qsizetype findTagMark(const QString &upper, const QString &mark, qsizetype from)
{
    qsizetype at = upper.indexOf(mark, from);
    while (at >= 0) {
        const qsizetype next = at + mark.size();
        if (next >= upper.size())
            return at;
        const QChar c = upper.at(next);
        if (!c.isLetterOrNumber() && c != QLatin1Char('-') && c != QLatin1Char(':'))
            return at;
        at = upper.indexOf(mark, next);
    }
    return -1;
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r')
        || c == QLatin1Char('\n');
}

// An element from its "<" at p through the first ">" after it (to the end when there is none).
QString elementAt(const QString &text, const QString &upper, qsizetype p)
{
    const qsizetype close = upper.indexOf(QLatin1Char('>'), p);
    return close < 0 ? text.mid(p) : text.mid(p, close - p + 1);
}

// The first position at or after a given one where a text holds a mark, for a pass that moves
// forward only: the text is searched again only once the pass has gone beyond what the last search
// found, so the searches of one pass read the text once between them.
class ForwardSearch {
public:
    ForwardSearch(const QString &text, const QString &mark) : m_text(text), m_mark(mark) { }

    qsizetype from(qsizetype pos)
    {
        if (m_searched && (m_found < 0 || m_found >= pos))
            return m_found;
        m_searched = true;
        m_found = m_text.indexOf(m_mark, pos);
        return m_found;
    }

private:
    const QString &m_text;
    const QString m_mark;
    bool m_searched = false;
    qsizetype m_found = -1;
};

// Whether `mark` (upper case, such as "<STYLE") stands at `at` of the upper-cased text as a whole
// tag name.
bool isTagMarkAt(const QString &upper, qsizetype at, QLatin1String mark)
{
    if (!QStringView(upper).mid(at).startsWith(mark))
        return false;
    const qsizetype next = at + mark.size();
    if (next >= upper.size())
        return true;
    const QChar c = upper.at(next);
    return !c.isLetterOrNumber() && c != QLatin1Char('-') && c != QLatin1Char(':');
}

// Where the elements of a header stand, found in one pass from its start. An element (BGSOUND,
// BASE, META, LINK) runs from its "<" through the first ">" after it; a STYLE or SCRIPT block from
// its opening tag through its closing tag. What stands inside one of them belongs to it and is
// never an element of its own: a "<LINK" in a script's text, a "<STYLE" in a META's content.
struct HeaderLayout {
    qsizetype sound = -1; // the first BGSOUND
    qsizetype base = -1; // the first BASE
    std::vector<qsizetype> metas; // the META elements that have their ">", in page order
    std::vector<qsizetype> links; // the same for LINK
    QString styleBlock; // the first STYLE block
    QString scriptBlock; // the first SCRIPT block
};

HeaderLayout layoutOf(const QString &text, const QString &upper)
{
    HeaderLayout layout;
    ForwardSearch nextClose(upper, QStringLiteral(">"));
    ForwardSearch styleEnd(upper, QStringLiteral("</STYLE"));
    ForwardSearch scriptEnd(upper, QStringLiteral("</SCRIPT"));

    // The block whose "<" is at `at`, through its closing mark and the character after it, as
    // GetElementBlock reads it; empty when no closing mark follows (or one follows so closely that
    // GetElementBlock does not see it).
    auto blockAt = [&](qsizetype at, ForwardSearch &end, qsizetype markSize) {
        const qsizetype closing = end.from(at);
        if (closing < 0 || closing - at < 8)
            return QString();
        QString block = text.mid(at, closing - at + markSize + 1);
        // A closing tag without its ">" (a page cut short): the character after the name is not the
        // block's, else each reading of a written header would take one more line break into it.
        if (block.size() > closing - at + markSize && !block.endsWith(QLatin1Char('>')))
            block.chop(1);
        return block;
    };

    const QChar lt = QLatin1Char('<');
    qsizetype at = upper.indexOf(lt);
    while (at >= 0) {
        qsizetype next = at + 1;
        const QStringView here = QStringView(upper).mid(at);
        const bool meta = here.startsWith(QLatin1String("<META"));
        const bool link = here.startsWith(QLatin1String("<LINK"));
        const bool sound = here.startsWith(QLatin1String("<BGSOUND"));
        const bool base = here.startsWith(QLatin1String("<BASE"));
        if (meta || link || sound || base) {
            const qsizetype close = nextClose.from(at);
            if (close >= 0) {
                next = close + 1;
                if (meta)
                    layout.metas.push_back(at);
                if (link)
                    layout.links.push_back(at);
            }
            if (sound && layout.sound < 0)
                layout.sound = at;
            if (base && layout.base < 0)
                layout.base = at;
        } else if (isTagMarkAt(upper, at, QLatin1String("<STYLE"))) {
            const QString block = blockAt(at, styleEnd, 7);
            if (!block.isEmpty()) {
                if (layout.styleBlock.isEmpty())
                    layout.styleBlock = block;
                next = at + block.size();
            }
        } else if (isTagMarkAt(upper, at, QLatin1String("<SCRIPT"))) {
            const QString block = blockAt(at, scriptEnd, 8);
            if (!block.isEmpty()) {
                if (layout.scriptBlock.isEmpty())
                    layout.scriptBlock = block;
                next = at + block.size();
            }
        }
        at = upper.indexOf(lt, next);
    }
    return layout;
}

// One attribute of a META element: its name upper-cased, whether an "=" follows it (blanks allowed
// around the "="), and its value: from a double quote to the next one, or, without a quote, up to
// the next blank.
struct MetaAttribute {
    QString upperName;
    bool hasValue = false;
    QString value;
};

// The attributes of a META element, from "<META" through its ">", in their order. A name is taken
// only where it stands as an attribute's name, never inside another attribute's value: a value
// that holds "CONTENT=" or "NAME=" is read as a value.
std::vector<MetaAttribute> metaAttributes(const QString &element)
{
    std::vector<MetaAttribute> out;
    const qsizetype end = element.size() - 1; // the ">"
    qsizetype i = 5; // after "<META"
    while (i < end) {
        while (i < end && isBlank(element.at(i)))
            ++i;
        if (i >= end)
            break;
        const qsizetype nameStart = i;
        while (i < end && !isBlank(element.at(i)) && element.at(i) != QLatin1Char('='))
            ++i;
        MetaAttribute attribute;
        attribute.upperName = UpperSameLength(element.mid(nameStart, i - nameStart));
        qsizetype eq = i;
        while (eq < end && isBlank(element.at(eq)))
            ++eq;
        if (eq < end && element.at(eq) == QLatin1Char('=')) {
            attribute.hasValue = true;
            i = eq + 1;
            while (i < end && isBlank(element.at(i)))
                ++i;
            const qsizetype valueStart = i;
            if (i < end && element.at(i) == dq) {
                const qsizetype close = element.indexOf(dq, i + 1);
                const qsizetype valueEnd = (close < 0 || close > end) ? end : close;
                attribute.value = element.mid(valueStart + 1, valueEnd - valueStart - 1);
                i = valueEnd + 1;
            } else {
                while (i < end && !isBlank(element.at(i)))
                    ++i;
                attribute.value = element.mid(valueStart, i - valueStart);
            }
        }
        if (!attribute.upperName.isEmpty())
            out.push_back(attribute);
    }
    return out;
}

// A META element's row: NAME= before HTTP-EQUIV=, wherever each stands; for an element with
// neither, its first attribute other than CONTENT gives the row's type ("CHARSET=") and value.
MetaTagRow metaRowOf(const QString &element)
{
    const std::vector<MetaAttribute> attributes = metaAttributes(element);
    auto find = [&](QLatin1String name) -> const MetaAttribute * {
        for (const MetaAttribute &a : attributes)
            if (a.hasValue && a.upperName == name)
                return &a;
        return nullptr;
    };
    MetaTagRow row;
    if (const MetaAttribute *name = find(QLatin1String("NAME"))) {
        row.MetaType = QStringLiteral("NAME=");
        row.MetaVal = name->value;
    } else if (const MetaAttribute *equiv = find(QLatin1String("HTTP-EQUIV"))) {
        row.MetaType = QStringLiteral("HTTP-EQUIV=");
        row.MetaVal = equiv->value;
    } else {
        for (const MetaAttribute &a : attributes) {
            if (a.upperName == QLatin1String("CONTENT"))
                continue;
            row.MetaType = a.upperName + QLatin1Char('=');
            row.MetaVal = a.value;
            break;
        }
    }
    if (const MetaAttribute *content = find(QLatin1String("CONTENT")))
        row.MetaContent = content->value;
    return row;
}

// The value of the attribute `name` of an element, read as GetAttributeValue reads it (the first
// quoted value after the "="), but finding the name only where it stands as an attribute's name:
// after a blank (or a value's closing quote) and outside a quoted value, followed by blanks and
// "=". So a value that holds another attribute's name (HREF="get?type=css", type="title=") is not
// taken for that attribute, and a header written by ComposeHtmlHeader reads back to the same rows.
QString attributeValue(const QString &element, const QString &name)
{
    const QString upper = UpperSameLength(element);
    const QString upperName = UpperSameLength(name);
    const qsizetype n = upper.size();
    bool quoted = false;
    for (qsizetype i = 1; i < n; ++i) {
        const QChar c = upper.at(i);
        if (c == dq) {
            quoted = !quoted;
            continue;
        }
        const QChar before = upper.at(i - 1);
        if (quoted || !(isBlank(before) || before == dq) || !QStringView(upper).mid(i).startsWith(upperName))
            continue;
        qsizetype eq = i + upperName.size();
        while (eq < n && isBlank(upper.at(eq)))
            ++eq;
        if (eq >= n || upper.at(eq) != QLatin1Char('='))
            continue;
        const qsizetype q1 = element.indexOf(dq, eq + 1);
        if (q1 < 0)
            return QString();
        const qsizetype q2 = element.indexOf(dq, q1 + 1);
        if (q2 < 0)
            return QString();
        return element.mid(q1 + 1, q2 - q1 - 1);
    }
    return QString();
}

bool isNamedMetaType(const QString &type)
{
    return type == QLatin1String("NAME=") || type == QLatin1String("HTTP-EQUIV=");
}

} // namespace

QString ReadHeaderTagContents(const QString &pageText)
{
    const QString upper = UpperSameLength(pageText);
    const qsizetype h = findTagMark(upper, QStringLiteral("<HEAD"), 0);
    if (h < 0)
        return QString();
    const qsizetype e = findTagMark(upper, QStringLiteral("</HEAD"), h);
    if (e < 0)
        return QString();
    return pageText.mid(h, e - h);
}

TextReplacement HeaderTagReplacement(const QString &pageText, const QString &newHeader)
{
    const QString upper = UpperSameLength(pageText);
    const qsizetype h = findTagMark(upper, QStringLiteral("<HEAD"), 0);
    if (h >= 0) {
        const qsizetype e = findTagMark(upper, QStringLiteral("</HEAD"), h);
        if (e >= 0) {
            // through the ">" of the closing tag
            const qsizetype close = upper.indexOf(QLatin1Char('>'), e);
            const qsizetype end = close < 0 ? pageText.size() : close + 1;
            return { h, end - h, newHeader };
        }
        const qsizetype body = findTagMark(upper, QStringLiteral("<BODY"), h);
        if (body >= 0)
            return { h, body - h, newHeader };
        // Only the opening tag goes: through its ">", unless another tag begins first.
        const qsizetype close = upper.indexOf(QLatin1Char('>'), h);
        const qsizetype nextTag = upper.indexOf(QLatin1Char('<'), h + 1);
        const qsizetype length = (close < 0 || (nextTag >= 0 && nextTag < close)) ? 5 : close - h + 1;
        return { h, length, newHeader };
    }
    const qsizetype html = upper.indexOf(QLatin1String("<HTML>"));
    return { html < 0 ? 0 : html + 6, 0, NewLine() + newHeader };
}

HtmlHeader ParseHtmlHeader(const QString &headerText)
{
    HtmlHeader header;
    if (headerText.isEmpty()) {
        header.title = QStringLiteral("No title found");
        return header;
    }
    const QString upper = UpperSameLength(headerText);

    // Title: from the first word TITLE in the header, in any letter case, tags stripped.
    // A closing tag with something before its ">" ("</TITLE >"), or cut short, is still the
    // closing tag: else its "</TITLE" would stay in the title.
    QString titleBlock = GetElementBlock(headerText, QStringLiteral("TITLE"));
    if (!titleBlock.isEmpty() && !titleBlock.endsWith(QLatin1Char('>'))) {
        const QLatin1String closing("</TITLE");
        titleBlock.truncate(UpperSameLength(titleBlock).lastIndexOf(closing));
        titleBlock += closing + QLatin1Char('>');
    }
    if (!titleBlock.isEmpty())
        header.title = StripTags(titleBlock);
    if (header.title.isEmpty())
        header.title = QStringLiteral("Unknown page title");

    // The elements are found in one pass: what stands inside another element, or inside the style
    // or script block, is not an element of the header.
    const HeaderLayout layout = layoutOf(headerText, upper);

    // Background sound. Only a loop attribute written in lower case is seen.
    const QString soundElement = layout.sound < 0 ? QString() : elementAt(headerText, upper, layout.sound);
    header.soundUrl = attributeValue(soundElement, QStringLiteral("SRC"));
    if (soundElement.contains(QLatin1String("loop"))) {
        const QString loop = attributeValue(soundElement, QStringLiteral("loop"));
        if (UpperSameLength(loop) == QLatin1String("INFINITE")) {
            header.soundLoopInfinite = true;
        } else {
            header.soundLoop = loop;
            header.soundLoopInfinite = false;
        }
    }

    if (layout.base >= 0) {
        const QString element = elementAt(headerText, upper, layout.base);
        header.baseLocation = attributeValue(element, QStringLiteral("href"));
        header.targetFrame = attributeValue(element, QStringLiteral("target"));
    }

    for (const qsizetype p : layout.metas)
        header.metaRows.push_back(metaRowOf(elementAt(headerText, upper, p)));

    for (const qsizetype p : layout.links) {
        const QString element = elementAt(headerText, upper, p);
        LinkRow row;
        const QString rel = attributeValue(element, QStringLiteral("REL"));
        if (!rel.isEmpty())
            row.REL = rel;
        row.HREF = attributeValue(element, QStringLiteral("HREF"));
        row.LinkType = attributeValue(element, QStringLiteral("TYPE"));
        row.Title = attributeValue(element, QStringLiteral("TITLE"));
        header.linkRows.push_back(row);
    }

    header.styleBlock = layout.styleBlock;
    header.scriptBlock = layout.scriptBlock;
    return header;
}

QString ComposeHtmlHeader(const HtmlHeader &header, qsizetype styleCount, const QString &styleData)
{
    const QString lb = NewLine();
    auto quoted = [](const QString &value) { return dq + value + dq; };

    QString r = QStringLiteral("<HEAD>") + lb;
    if (!header.title.isEmpty())
        r += tab + QStringLiteral("<TITLE>") + header.title + QStringLiteral("</TITLE>") + lb;
    if (!header.soundUrl.isEmpty()) {
        const QString loop = header.soundLoopInfinite ? QStringLiteral("infinite") : header.soundLoop;
        r += tab + QStringLiteral("<BGSOUND src=") + quoted(header.soundUrl) + QStringLiteral(" loop=")
            + quoted(loop) + QLatin1Char('>') + lb;
    }
    if (!header.baseLocation.isEmpty() || !header.targetFrame.isEmpty()) {
        r += tab + QStringLiteral("<BASE");
        if (!header.baseLocation.isEmpty())
            r += QStringLiteral(" href=") + quoted(header.baseLocation);
        if (!header.targetFrame.isEmpty())
            r += QStringLiteral(" target=") + quoted(header.targetFrame);
        r += QLatin1Char('>') + lb;
    }
    if (!header.metaRows.empty()) {
        r += lb;
        for (const MetaTagRow &row : header.metaRows) {
            const QString content = QStringLiteral(" CONTENT=") + quoted(row.MetaContent);
            if (isNamedMetaType(row.MetaType)) {
                r += tab + QStringLiteral("<META ") + row.MetaType + quoted(row.MetaVal) + content;
            } else {
                // A row read from an element without NAME= or HTTP-EQUIV= (such as a charset).
                r += tab + QStringLiteral("<META");
                if (!row.MetaType.isEmpty())
                    r += QLatin1Char(' ') + row.MetaType + quoted(row.MetaVal);
                if (!row.MetaContent.isEmpty())
                    r += content;
            }
            r += QLatin1Char('>') + lb;
        }
    }
    if (!header.linkRows.empty()) {
        if (!header.title.isEmpty() || !header.metaRows.empty())
            r += lb;
        for (const LinkRow &row : header.linkRows) {
            r += tab + QStringLiteral("<LINK REL=") + quoted(row.REL) + QStringLiteral(" HREF=")
                + quoted(row.HREF) + QStringLiteral(" type=") + quoted(row.LinkType)
                + QStringLiteral(" title=") + quoted(row.Title) + QLatin1Char('>') + lb;
        }
    }
    if (styleCount > 0)
        r += lb + styleData + lb;
    if (!header.scriptBlock.isEmpty())
        r += header.scriptBlock + lb;
    r += QStringLiteral("</HEAD>");
    return r;
}

} // namespace corvanel
