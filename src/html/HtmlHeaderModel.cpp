#include "html/HtmlHeaderModel.h"

#include "core/TextHelpers.h"
#include "html/HtmlText.h"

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

// For a META element with neither NAME= nor HTTP-EQUIV=: its first attribute other than CONTENT
// becomes the row's type ("CHARSET=") and value. element runs from "<META" through its ">".
void readFirstAttribute(const QString &element, MetaTagRow &row)
{
    const qsizetype end = element.size() - 1; // the ">"
    qsizetype i = 5; // after "<META"
    while (i < end) {
        while (i < end && isBlank(element.at(i)))
            ++i;
        const qsizetype nameStart = i;
        while (i < end && !isBlank(element.at(i)) && element.at(i) != QLatin1Char('='))
            ++i;
        const QString name = element.mid(nameStart, i - nameStart);
        while (i < end && isBlank(element.at(i)))
            ++i;
        qsizetype valueStart = -1;
        if (i < end && element.at(i) == QLatin1Char('=')) {
            ++i;
            while (i < end && isBlank(element.at(i)))
                ++i;
            valueStart = i;
            // step over the value
            if (i < end && element.at(i) == dq) {
                const qsizetype close = element.indexOf(dq, i + 1);
                i = (close < 0 || close > end) ? end : close + 1;
            } else {
                while (i < end && !isBlank(element.at(i)))
                    ++i;
            }
        }
        if (name.isEmpty())
            break;
        if (UpperSameLength(name) == QLatin1String("CONTENT"))
            continue;
        row.MetaType = UpperSameLength(name) + QLatin1Char('=');
        row.MetaVal = valueStart < 0 ? QString() : ReadAttributeValueAt(element, valueStart, end);
        return;
    }
}

// The element `name` from its opening tag through its closing tag's ">", as GetElementBlock reads
// it, but starting at the opening tag itself: the word elsewhere (REL="stylesheet", a title
// "JavaScript notes") does not start the block.
QString elementBlock(const QString &text, const QString &name)
{
    const qsizetype open = findTagMark(UpperSameLength(text), QLatin1Char('<') + name, 0);
    if (open < 0)
        return QString();
    QString block = GetElementBlock(text.mid(open), name);
    // A closing tag without its ">" (a page cut short): the character after the name is not the
    // block's, else each reading of a written header would take one more line break into it.
    const QString mark = QStringLiteral("</") + name;
    if (!block.endsWith(QLatin1Char('>')) && block.size() > mark.size()
        && UpperSameLength(block.right(mark.size() + 1)).startsWith(mark))
        block.chop(1);
    return block;
}

// The value of the attribute `name` of an element, read as GetAttributeValue reads it (the first
// quoted value after the "="), but finding the name only where it stands as an attribute's name:
// after a blank (or a value's closing quote) and outside a quoted value, followed by blanks and "=". So a value that holds
// another attribute's name (HREF="get?type=css", type="title=") is not taken for that attribute,
// and a header written by ComposeHtmlHeader reads back to the same rows.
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
    const QString titleBlock = GetElementBlock(headerText, QStringLiteral("TITLE"));
    if (!titleBlock.isEmpty())
        header.title = StripTags(titleBlock);
    if (header.title.isEmpty())
        header.title = QStringLiteral("Unknown page title");

    // Background sound. Only a loop attribute written in lower case is seen.
    const qsizetype sound = upper.indexOf(QLatin1String("<BGSOUND"));
    const QString soundElement = sound < 0 ? QString() : elementAt(headerText, upper, sound);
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

    const qsizetype base = upper.indexOf(QLatin1String("<BASE"));
    if (base >= 0) {
        const QString element = elementAt(headerText, upper, base);
        header.baseLocation = attributeValue(element, QStringLiteral("href"));
        header.targetFrame = attributeValue(element, QStringLiteral("target"));
    }

    // META elements. Each one read is blanked out of the working copy (with the character before
    // it), so that the words inside it are not found by the later steps.
    QString work = headerText;
    qsizetype p = upper.indexOf(QLatin1String("<META"));
    while (p >= 0) {
        const qsizetype e = upper.indexOf(QLatin1Char('>'), p);
        if (e < 0)
            break;
        const QString upperElement = upper.mid(p, e - p + 1);
        const QString element = work.mid(p, e - p + 1);
        const qsizetype valueEnd = element.size() - 1; // the ">"
        MetaTagRow row;
        const qsizetype name = upperElement.indexOf(QLatin1String("NAME="));
        const qsizetype equiv = name < 0 ? upperElement.indexOf(QLatin1String("HTTP-EQUIV=")) : -1;
        if (name >= 0) {
            row.MetaType = QStringLiteral("NAME=");
            row.MetaVal = ReadAttributeValueAt(element, name + 5, valueEnd);
        } else if (equiv >= 0) {
            row.MetaType = QStringLiteral("HTTP-EQUIV=");
            row.MetaVal = ReadAttributeValueAt(element, equiv + 11, valueEnd);
        } else {
            readFirstAttribute(element, row);
        }
        const qsizetype content = upperElement.indexOf(QLatin1String("CONTENT="));
        if (content >= 0)
            row.MetaContent = ReadAttributeValueAt(element, content + 8, valueEnd);
        header.metaRows.push_back(row);

        const qsizetype from = qMax(qsizetype(0), p - 1);
        work.replace(from, e - from + 1, QString(e - from + 1, QLatin1Char(' ')));
        p = upper.indexOf(QLatin1String("<META"), e + 1);
    }

    p = upper.indexOf(QLatin1String("<LINK"));
    while (p >= 0) {
        const qsizetype e = upper.indexOf(QLatin1Char('>'), p);
        if (e < 0)
            break;
        const QString element = work.mid(p, e - p + 1);
        LinkRow row;
        const QString rel = attributeValue(element, QStringLiteral("REL"));
        if (!rel.isEmpty())
            row.REL = rel;
        row.HREF = attributeValue(element, QStringLiteral("HREF"));
        row.LinkType = attributeValue(element, QStringLiteral("TYPE"));
        row.Title = attributeValue(element, QStringLiteral("TITLE"));
        header.linkRows.push_back(row);
        p = upper.indexOf(QLatin1String("<LINK"), e + 1);
    }

    header.styleBlock = elementBlock(work, QStringLiteral("STYLE"));
    header.scriptBlock = elementBlock(work, QStringLiteral("SCRIPT"));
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
