/*
 * Reads the HEAD of an HTML page into an HtmlHeader and works out the one text replacement that
 * brings an edited header back into the page. The constructor runs read(), which notes the
 * elements of interest by their offsets in m_page. changeTo() then compares an edited header with
 * m_header, collects small edits at those offsets and joins them, so markup that did not change
 * stays as it was written. charsetChange() works the same way for the declared charset alone, and
 * a page without a HEAD goes through newHead(). m_page itself is not altered: the caller gets a
 * TextReplacement, or nullopt when there is nothing to do.
 */
#include "html/HtmlHeadText.h"

#include "html/HtmlHeaderModel.h"
#include "html/HtmlTag.h"
#include "html/HtmlText.h"

#include <QCoreApplication>
#include <QStringList>
#include <algorithm>

namespace corvanel {

namespace {

bool isLineBreak(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// The title as the Page Title box shows it: tags taken out, blanks trimmed, and each run of blanks
// that holds a line break made one space (the box holds one line).
QString displayedTitle(const QString &inner)
{
    const QString stripped = StripTags(inner);
    QString out;
    out.reserve(stripped.size());
    qsizetype i = 0;
    const qsizetype n = stripped.size();
    while (i < n && IsHtmlBlank(stripped.at(i)))
        ++i;
    while (i < n) {
        if (!IsHtmlBlank(stripped.at(i))) {
            out += stripped.at(i++);
            continue;
        }
        // The run of blanks is [i, j). In "a \n b" it is [1, 4) and becomes one space; in "a  b"
        // it is [1, 3) and is copied as it stands. A run that reaches the end of the text is
        // dropped, which trims the title on the right.
        qsizetype j = i;
        bool lineBreak = false;
        for (; j < n && IsHtmlBlank(stripped.at(j)); ++j)
            lineBreak = lineBreak || isLineBreak(stripped.at(j));
        if (j == n)
            break;
        out += lineBreak ? QString(QLatin1Char(' ')) : stripped.mid(i, j - i);
        i = j;
    }
    return out;
}

// A value that can stand without quotes.
bool fitsUnquoted(const QString &value)
{
    // An empty value needs quotes: after a bare "name=" a reader of HTML would take the next
    // attribute as the value.
    if (value.isEmpty())
        return false;
    for (const QChar c : value) {
        if (IsHtmlBlank(c) || c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char('=')
            || c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('`'))
            return false;
    }
    return true;
}

// A new value for an attribute, in the quotes its old value had where the new one allows it.
QString valueInQuotesOf(const QString &value, QChar quote)
{
    // A null quote means the old value stood bare, and the new one stays bare if it can. An old
    // value in single quotes replaced by one that holds a single quote falls through to
    // QuotedAttributeValue below.
    if (quote.isNull())
        return fitsUnquoted(value) ? value : QuotedAttributeValue(value);
    if (!value.contains(quote))
        return quote + value + quote;
    return QuotedAttributeValue(value);
}

// 1 all lower case, 2 all upper case, 0 neither.
int letterCaseOf(const QString &name)
{
    bool lower = false;
    bool upper = false;
    for (const QChar c : name) {
        lower = lower || c.isLower();
        upper = upper || c.isUpper();
    }
    // Equal flags mean both cases or no letters at all: "Content" gives 0, as does an empty name,
    // while "http-equiv" gives 1 because the hyphen counts for neither.
    if (lower == upper)
        return 0;
    return lower ? 1 : 2;
}

int kindOrder(HtmlHeadText::Kind kind)
{
    // The order of the enumerators decides where insertion() puts a new element, so reordering
    // Kind changes the layout of the pages written.
    return static_cast<int>(kind);
}

// NAME wins over HTTP-EQUIV when a tag has both. A tag with neither, such as <meta
// charset="utf-8">, gives the type "CHARSET=" and the value "utf-8". The type keeps its trailing
// "=" in the row; typeAttribute() takes it off again when an attribute is written.
MetaTagRow metaRowOf(const HtmlTag &tag)
{
    MetaTagRow row;
    if (const TagAttribute *name = tag.find(u"name")) {
        row.MetaType = QStringLiteral("NAME=");
        row.MetaVal = name->value;
    } else if (const TagAttribute *equiv = tag.find(u"http-equiv")) {
        row.MetaType = QStringLiteral("HTTP-EQUIV=");
        row.MetaVal = equiv->value;
    } else {
        // An element of another kind (charset, property): its first attribute other than CONTENT.
        for (const TagAttribute &a : tag.attributes) {
            if (a.name.compare(QLatin1String("content"), Qt::CaseInsensitive) == 0)
                continue;
            row.MetaType = a.name.toUpper() + QLatin1Char('=');
            row.MetaVal = a.value;
            break;
        }
    }
    row.MetaContent = tag.value(u"content");
    return row;
}

QString typeAttribute(const QString &metaType)
{
    return metaType.endsWith(QLatin1Char('=')) ? metaType.chopped(1) : metaType;
}

// Where the charset stands in the content of a META http-equiv="Content-Type" (after
// "charset="), as (start, length); start -1 when it names none.
std::pair<qsizetype, qsizetype> charsetInContent(const QString &content)
{
    // In "text/html; charset = utf-8" the word is found at 11, the "=" at 19 and the name at 21,
    // so the result is (21, 5). Only the first "charset" is looked at. A name left empty after the
    // "=" still gives a start of 0 or more with length 0, so a caller can tell it from no charset
    // at all.
    const qsizetype at = content.indexOf(QLatin1String("charset"), 0, Qt::CaseInsensitive);
    if (at < 0)
        return { -1, 0 };
    qsizetype i = at + 7;
    while (i < content.size() && content.at(i) == QLatin1Char(' '))
        ++i;
    if (i >= content.size() || content.at(i) != QLatin1Char('='))
        return { -1, 0 };
    ++i;
    while (i < content.size() && content.at(i) == QLatin1Char(' '))
        ++i;
    qsizetype end = i;
    while (end < content.size() && content.at(end) != QLatin1Char(';') && content.at(end) != QLatin1Char(' '))
        ++end;
    return { i, end - i };
}

} // namespace

// The offsets kept in m_elements hold for this text only; a page that has been changed needs a new
// object.
HtmlHeadText::HtmlHeadText(const QString &pageText) : m_page(pageText)
{
    read();
}

void HtmlHeadText::read()
{
    // LF is used only for a page that has line feeds and no CR LF pair. A mixed page, or one
    // without any line feed, gets CR LF.
    if (m_page.contains(QLatin1String("\r\n")) || !m_page.contains(QLatin1Char('\n')))
        m_lineBreak = QStringLiteral("\r\n");
    else
        m_lineBreak = QStringLiteral("\n");
    m_case = LetterCaseOf(m_page);
    const qsizetype n = m_page.size();

    // The HEAD start tag: the first before any BODY, comments passed over.
    qsizetype at = m_page.indexOf(QLatin1Char('<'));
    // Each pass sets next to the place where the search for "<" goes on. A comment without an end
    // moves it to n, which ends the search without a HEAD. Other tags are stepped over whole, so
    // that a "<" inside one is not taken for the start of another.
    while (at >= 0) {
        qsizetype next = at + 1;
        if (QStringView(m_page).mid(at).startsWith(QLatin1String("<!--"))) {
            const qsizetype end = m_page.indexOf(QLatin1String("-->"), at + 4);
            next = end < 0 ? n : end + 3;
        } else if (IsTagAt(m_page, at, QLatin1String("head"))) {
            m_headStart = at;
            break;
        } else if (IsTagAt(m_page, at, QLatin1String("body"))) {
            break;
        } else {
            const qsizetype end = TagEnd(m_page, at);
            if (end < 0)
                break;
            next = end + 1;
        }
        at = next >= n ? -1 : m_page.indexOf(QLatin1Char('<'), next);
    }
    // Without a HEAD the title is only a message for display. newHead() compares the edited title
    // with it, so the message is not written into the page unless it was changed.
    if (m_headStart < 0) {
        m_header.title = QCoreApplication::translate("HtmlHeader", "No title found");
        return;
    }
    const qsizetype headTagEnd = TagEnd(m_page, m_headStart);
    // A HEAD start tag that is cut short runs to the end of the page, and then no elements are
    // read. m_headEnd likewise starts as the end of the page and is moved back if the loop below
    // meets </HEAD> or BODY.
    m_headOpenEnd = headTagEnd < 0 ? n : headTagEnd + 1;
    m_headEnd = n;

    bool haveTitle = false;
    bool haveSound = false;
    bool haveBase = false;
    bool haveStyle = false;
    bool haveScript = false;
    at = m_headOpenEnd >= n ? -1 : m_page.indexOf(QLatin1Char('<'), m_headOpenEnd);
    while (at >= 0) {
        // A stray "<" or an end tag other than </HEAD> matches no branch below, and the search
        // goes on one character later.
        qsizetype next = at + 1;
        const QStringView rest = QStringView(m_page).mid(at);
        if (rest.startsWith(QLatin1String("<!--"))) {
            const qsizetype end = m_page.indexOf(QLatin1String("-->"), at + 4);
            // Elements inside a comment are not recorded, so they are neither shown nor edited; an
            // unclosed comment hides the rest of the HEAD.
            next = end < 0 ? n : end + 3;
        } else if (IsTagAt(m_page, at, QLatin1String("/head"))
                   || IsTagAt(m_page, at, QLatin1String("body"))) {
            m_headEnd = at;
            break;
        } else if (rest.startsWith(QLatin1String("<!")) || rest.startsWith(QLatin1String("<?"))) {
            const qsizetype end = m_page.indexOf(QLatin1Char('>'), at);
            next = end < 0 ? n : end + 1;
        } else if (rest.size() > 1 && rest.at(1).isLetter()) {
            const qsizetype tagEnd = TagEnd(m_page, at);
            if (tagEnd < 0)
                break; // the rest of the header is one tag cut short
            next = tagEnd + 1;
            Element e;
            e.start = at;
            e.end = tagEnd + 1;
            bool take = false;
            struct Block {
                QLatin1String name;
                Kind kind;
                bool *seen;
            };
            const Block blocks[] = { { QLatin1String("title"), Kind::Title, &haveTitle },
                                     { QLatin1String("style"), Kind::Style, &haveStyle },
                                     { QLatin1String("script"), Kind::Script, &haveScript } };
            bool isBlock = false;
            for (const Block &b : blocks) {
                if (!IsTagAt(m_page, at, b.name))
                    continue;
                // Set before the closing tag is looked for, so a block without one is not tried as
                // another kind: it gives no element, and the search goes on right after its start
                // tag.
                isBlock = true;
                // The end is found as plain text from the start tag on, and next then jumps behind
                // it. That way a "<meta" written inside a script or a style sheet is not read as
                // an element of the HEAD.
                const qsizetype close = m_page.indexOf(QStringLiteral("</") + b.name, tagEnd + 1,
                                                       Qt::CaseInsensitive);
                if (close < 0)
                    break; // no closing tag: an ordinary tag
                const qsizetype closeEnd = TagEnd(m_page, close);
                e.kind = b.kind;
                e.innerStart = tagEnd + 1;
                // For "</style" at 100 that is 100 + 2 + 5 = 107.
                e.innerEnd = close;
                // A closing tag cut short ends with its name.
                e.end = closeEnd < 0 ? close + 2 + b.name.size() : closeEnd + 1;
                next = e.end;
                // Only the first TITLE, STYLE and SCRIPT become elements. Later ones are still
                // stepped over whole, but they are not shown and changeTo() leaves them alone.
                take = !*b.seen;
                *b.seen = true;
                break;
            }
            if (!isBlock) {
                if (IsTagAt(m_page, at, QLatin1String("meta"))) {
                    e.kind = Kind::Meta;
                    take = true;
                } else if (IsTagAt(m_page, at, QLatin1String("link"))) {
                    e.kind = Kind::Link;
                    take = true;
                } else if (IsTagAt(m_page, at, QLatin1String("base"))) {
                    e.kind = Kind::Base;
                    // As with the blocks, one BASE and one BGSOUND are recorded, while every META
                    // and LINK is, because those fill the tables of rows.
                    take = !haveBase;
                    haveBase = true;
                } else if (IsTagAt(m_page, at, QLatin1String("bgsound"))) {
                    e.kind = Kind::Sound;
                    take = !haveSound;
                    haveSound = true;
                }
            }
            if (take)
                m_elements.push_back(e);
        }
        at = next >= n ? -1 : m_page.indexOf(QLatin1Char('<'), next);
    }

    // These pointers point into m_elements, so they are taken only once it is complete: a
    // push_back after this could move the elements and leave the pointers dangling. Both lists are
    // in page order.
    for (const Element &e : m_elements) {
        if (e.kind == Kind::Meta)
            m_metas.push_back(&e);
        else if (e.kind == Kind::Link)
            m_links.push_back(&e);
    }

    if (const Element *t = first(Kind::Title))
        m_header.title = displayedTitle(m_page.mid(t->innerStart, t->innerEnd - t->innerStart));
    // An empty or missing title is shown as a message too. It becomes the old title that
    // changeTo() compares with, so it is not written back if it comes back unchanged.
    if (m_header.title.isEmpty())
        m_header.title = QCoreApplication::translate("HtmlHeader", "Unknown page title");
    if (const Element *s = first(Kind::Sound)) {
        const HtmlTag tag = ReadHtmlTag(elementText(*s));
        m_header.soundUrl = tag.value(u"src");
        // Without a LOOP attribute both loop fields keep the defaults of HtmlHeader.
        if (const TagAttribute *loop = tag.find(u"loop")) {
            if (loop->value.compare(QLatin1String("infinite"), Qt::CaseInsensitive) == 0)
                m_header.soundLoopInfinite = true;
            else
                m_header.soundLoop = loop->value;
        }
    }
    if (const Element *b = first(Kind::Base)) {
        const HtmlTag tag = ReadHtmlTag(elementText(*b));
        m_header.baseLocation = tag.value(u"href");
        m_header.targetFrame = tag.value(u"target");
    }
    for (std::size_t i = 0; i < m_metas.size(); ++i) {
        MetaTagRow row = metaRowOf(ReadHtmlTag(elementText(*m_metas[i])));
        // The index in m_metas is what ties the row to its element. changeTo() uses it to find the
        // tag again after rows were edited, moved or deleted, so it has to travel with the row.
        row.source = qsizetype(i);
        m_header.metaRows.push_back(row);
    }
    for (std::size_t i = 0; i < m_links.size(); ++i) {
        const HtmlTag tag = ReadHtmlTag(elementText(*m_links[i]));
        LinkRow row;
        const QString rel = tag.value(u"rel");
        // A LINK without REL keeps the default of LinkRow. That same default is the old value in
        // changeTo(), so it is not written unless the row is edited.
        if (!rel.isEmpty())
            row.REL = rel;
        row.HREF = tag.value(u"href");
        row.LinkType = tag.value(u"type");
        row.Title = tag.value(u"title");
        row.source = qsizetype(i);
        m_header.linkRows.push_back(row);
    }
    // The style and script blocks are kept as whole elements, tags included; changeTo() therefore
    // replaces the whole element and not its inside.
    if (const Element *s = first(Kind::Style))
        m_header.styleBlock = elementText(*s);
    if (const Element *s = first(Kind::Script))
        m_header.scriptBlock = elementText(*s);
}

// Elements are in page order, so this is the earliest one of its kind, or null when the page has
// none.
const HtmlHeadText::Element *HtmlHeadText::first(Kind kind) const
{
    for (const Element &e : m_elements)
        if (e.kind == kind)
            return &e;
    return nullptr;
}

// Blanks are looked at on both sides to see whether the element has its line or lines to itself.
// In "<HEAD>\n\t<BASE>\n</HEAD>" the element is [8, 14); lineStart goes back to 7 and lineEnd on
// to 15, so the edit is 8 characters from 7 and no empty line is left behind.
HtmlHeadText::Edit HtmlHeadText::removal(const Element &e) const
{
    qsizetype lineStart = e.start;
    while (lineStart > 0
           && (m_page.at(lineStart - 1) == QLatin1Char(' ') || m_page.at(lineStart - 1) == QLatin1Char('\t')))
        --lineStart;
    const bool startsLine = lineStart == 0 || isLineBreak(m_page.at(lineStart - 1));
    qsizetype lineEnd = e.end;
    while (lineEnd < m_page.size()
           && (m_page.at(lineEnd) == QLatin1Char(' ') || m_page.at(lineEnd) == QLatin1Char('\t')))
        ++lineEnd;
    const bool endsLine = lineEnd == m_page.size() || isLineBreak(m_page.at(lineEnd));
    // Something else shares the line, so only the element goes and the blanks around it stay.
    if (!startsLine || !endsLine)
        return { e.start, e.end - e.start, QString() };
    // Alone on its line: the line goes, with its line break.
    if (lineEnd < m_page.size() && m_page.at(lineEnd) == QLatin1Char('\r'))
        ++lineEnd;
    if (lineEnd < m_page.size() && m_page.at(lineEnd) == QLatin1Char('\n'))
        ++lineEnd;
    return { lineStart, lineEnd - lineStart, QString() };
}

// Chooses a place in this order: after the last kept element of the same kind, else after the kept
// element of an earlier kind that ends last, else right behind the HEAD start tag. atHeadStart
// goes straight to the last choice. The edit has length 0, so it replaces nothing.
HtmlHeadText::Edit HtmlHeadText::insertion(Kind kind, const std::vector<const Element *> &removed,
                                           const QStringList &parts, bool atHeadStart) const
{
    // An element that is being removed cannot be the anchor, because its end can lie inside the
    // line that removal() cuts out. The comparison is by address, so the list must hold pointers
    // into m_elements.
    const auto isRemoved = [&](const Element &e) {
        return std::find(removed.begin(), removed.end(), &e) != removed.end();
    };
    const Element *anchor = nullptr;
    for (const Element &e : m_elements)
        if (e.kind == kind && !isRemoved(e) && !atHeadStart)
            anchor = &e;
    if (!anchor && !atHeadStart) {
        for (const Element &e : m_elements)
            if (kindOrder(e.kind) < kindOrder(kind) && !isRemoved(e) && (!anchor || e.end > anchor->end))
                anchor = &e;
    }
    qsizetype at = 0;
    bool ownLines = false;
    QString indent;
    if (anchor) {
        at = anchor->end;
        qsizetype lineStart = anchor->start;
        while (lineStart > 0
               && (m_page.at(lineStart - 1) == QLatin1Char(' ')
                   || m_page.at(lineStart - 1) == QLatin1Char('\t')))
            --lineStart;
        // New parts follow the style of their anchor: on new lines with its indent if it begins a
        // line, else directly behind it on the same line.
        ownLines = lineStart == 0 || isLineBreak(m_page.at(lineStart - 1));
        indent = m_page.mid(lineStart, anchor->start - lineStart);
    } else {
        // At the start of the HEAD: on lines of their own when the HEAD start tag ends its line,
        // indented as the first element of the HEAD is (or by a tab).
        at = m_headOpenEnd;
        ownLines = at >= m_page.size() || isLineBreak(m_page.at(at));
        indent = QStringLiteral("\t");
        qsizetype i = at;
        while (i < m_page.size() && isLineBreak(m_page.at(i)))
            ++i;
        if (i > at) {
            qsizetype j = i;
            while (j < m_page.size()
                   && (m_page.at(j) == QLatin1Char(' ') || m_page.at(j) == QLatin1Char('\t')))
                ++j;
            // For "<HEAD>\r\n  <TITLE>" this gives an indent of two spaces. The test against
            // m_headEnd leaves out </HEAD> and BODY, whose indent is not that of the elements in
            // the HEAD.
            if (j < m_page.size() && m_page.at(j) == QLatin1Char('<') && j < m_headEnd)
                indent = m_page.mid(i, j - i);
        }
    }
    // Every part brings its line break in front of it. The break that already follows the anchor
    // then ends the last part, and no empty line arises.
    QString text;
    for (const QString &part : parts)
        text += ownLines ? m_lineBreak + indent + part : part;
    return { at, 0, text };
}

// Returns the text of the element with the changes made and everything else, such as spacing,
// attribute order and unknown attributes, left as it is. The offsets here count from the start of
// the element, not of the page.
QString HtmlHeadText::withAttributes(const Element &e, const std::vector<AttributeChange> &changes) const
{
    const QString text = elementText(e);
    const HtmlTag tag = ReadHtmlTag(text);

    // The letter case of a name written into this element: that of the attribute it renames, else
    // that of the element's attributes (or its tag name), else the page's.
    int elementCase = 0;
    {
        // The majority decides, and mixed names in counts[0] have no say: <META name="a"
        // content="b"> takes new names in lower case although its tag name is in capitals. On a
        // tie only a tag name in lower case counts; otherwise 0 leaves the choice to the page.
        qsizetype counts[3] = { 0, 0, 0 };
        for (const TagAttribute &a : tag.attributes)
            ++counts[letterCaseOf(a.name)];
        elementCase = counts[1] > counts[2] ? 1
            : counts[2] > counts[1]         ? 2
            : letterCaseOf(tag.name) == 1   ? 1
                                            : 0;
    }
    const auto cased = [&](const QString &name, const TagAttribute *renamed) {
        int c = renamed ? letterCaseOf(renamed->name) : 0;
        if (c == 0)
            c = elementCase;
        if (c == 1)
            return name.toLower();
        if (c == 2)
            return name.toUpper();
        if (m_case.lowerAttributes)
            return name.toLower();
        if (m_case.upperAttributes)
            return name.toUpper();
        return name;
    };

    // Behind the last attribute, or behind the tag name when there are none. The 1 is for the "<".
    qsizetype insertAt = 1 + tag.name.size();
    for (const TagAttribute &a : tag.attributes)
        insertAt = qMax(insertAt, a.end);

    std::vector<Edit> edits;
    for (const AttributeChange &c : changes) {
        // An empty name matches no attribute, so such a change can only add one, under the name in
        // renameTo.
        const TagAttribute *a = c.name.isEmpty() ? nullptr : tag.find(c.name);
        if (!a) {
            // Clearing an attribute that is not there must not add an empty one.
            if (c.value.isEmpty())
                continue;
            const QString name = cased(c.renameTo.isEmpty() ? c.name : c.renameTo, nullptr);
            edits.push_back(
                { insertAt, 0, QLatin1Char(' ') + name + QLatin1Char('=') + QuotedAttributeValue(c.value) });
            continue;
        }
        if (c.value.isEmpty() && c.dropWhenEmpty) {
            // The blanks before the name go with it: taking target out of <BASE href="a"
            // target="b"> leaves <BASE href="a"> with no gap before the ">".
            qsizetype from = a->nameStart;
            while (from > 0 && IsHtmlBlank(text.at(from - 1)))
                --from;
            edits.push_back({ from, a->end - from, QString() });
            continue;
        }
        if (!c.renameTo.isEmpty())
            edits.push_back({ a->nameStart, a->name.size(), cased(c.renameTo, a) });
        if (a->hasValue) {
            if (a->value != c.value) {
                // valueStart is behind the opening quote. One step back takes the quote into the
                // replaced range, since valueInQuotesOf() writes both quotes anew.
                const qsizetype from = a->quote.isNull() ? a->valueStart : a->valueStart - 1;
                edits.push_back({ from, a->end - from, valueInQuotesOf(c.value, a->quote) });
            }
        } else if (!c.value.isEmpty()) {
            // The attribute was a bare name, so "=" and the value are put in right behind it; an
            // empty new value leaves the bare name alone.
            edits.push_back(
                { a->nameStart + a->name.size(), 0, QLatin1Char('=') + QuotedAttributeValue(c.value) });
        }
    }
    // From the end backwards, so that the offsets stay right; insertions at one place keep their order.
    std::vector<std::size_t> order(edits.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
        if (edits[x].start != edits[y].start)
            return edits[x].start > edits[y].start;
        // Of two insertions at one offset the later is applied first, and the earlier then pushes
        // it to the right: A and B, both at 20, come out as A B.
        return x > y;
    });
    QString out = text;
    for (const std::size_t i : order)
        out.replace(edits[i].start, edits[i].length, edits[i].text);
    return out;
}

QString HtmlHeadText::newTitle(const QString &title) const
{
    return QLatin1Char('<') + m_case.tag(QLatin1String("TITLE")) + QLatin1Char('>') + title
        + QStringLiteral("</") + m_case.tag(QLatin1String("TITLE")) + QLatin1Char('>');
}

QString HtmlHeadText::newSound(const HtmlHeader &h) const
{
    // The infinite flag wins over the loop text, as loopOf does in changeTo(); both must agree, or
    // a change could be noticed and then written differently.
    const QString loop = h.soundLoopInfinite ? QStringLiteral("infinite") : h.soundLoop;
    return QLatin1Char('<') + m_case.tag(QLatin1String("BGSOUND")) + QLatin1Char(' ')
        + m_case.attribute(QLatin1String("src")) + QLatin1Char('=') + QuotedAttributeValue(h.soundUrl)
        + QLatin1Char(' ') + m_case.attribute(QLatin1String("loop")) + QLatin1Char('=')
        + QuotedAttributeValue(loop) + QLatin1Char('>');
}

QString HtmlHeadText::newBase(const HtmlHeader &h) const
{
    QString r = QLatin1Char('<') + m_case.tag(QLatin1String("BASE"));
    if (!h.baseLocation.isEmpty())
        r += QLatin1Char(' ') + m_case.attribute(QLatin1String("href")) + QLatin1Char('=')
            + QuotedAttributeValue(h.baseLocation);
    if (!h.targetFrame.isEmpty())
        r += QLatin1Char(' ') + m_case.attribute(QLatin1String("target")) + QLatin1Char('=')
            + QuotedAttributeValue(h.targetFrame);
    return r + QLatin1Char('>');
}

QString HtmlHeadText::newMeta(const MetaTagRow &row) const
{
    // NAME and HTTP-EQUIV rows get a CONTENT attribute even when it is empty. Other rows get it
    // only when it has text, so a CHARSET row comes out as a tag with the charset attribute alone.
    const bool named = row.MetaType == QLatin1String("NAME=") || row.MetaType == QLatin1String("HTTP-EQUIV=");
    QString r = QLatin1Char('<') + m_case.tag(QLatin1String("META"));
    const QString type = typeAttribute(row.MetaType);
    if (!type.isEmpty()) {
        // The name is made lower case when the page writes its attributes so; otherwise it stands
        // as in the row, which metaRowOf() fills with capitals.
        const QString name = m_case.lowerAttributes ? type.toLower() : type;
        r += QLatin1Char(' ') + name + QLatin1Char('=') + QuotedAttributeValue(row.MetaVal);
    }
    if (named || !row.MetaContent.isEmpty())
        r += QLatin1Char(' ') + m_case.attribute(QLatin1String("CONTENT")) + QLatin1Char('=')
            + QuotedAttributeValue(row.MetaContent);
    return r + QLatin1Char('>');
}

QString HtmlHeadText::newLink(const LinkRow &row) const
{
    // REL and HREF are written even when empty, whereas type and title are left out then.
    QString r = QLatin1Char('<') + m_case.tag(QLatin1String("LINK")) + QLatin1Char(' ')
        + m_case.attribute(QLatin1String("REL")) + QLatin1Char('=') + QuotedAttributeValue(row.REL)
        + QLatin1Char(' ') + m_case.attribute(QLatin1String("HREF")) + QLatin1Char('=')
        + QuotedAttributeValue(row.HREF);
    if (!row.LinkType.isEmpty())
        r += QLatin1Char(' ') + m_case.attribute(QLatin1String("type")) + QLatin1Char('=')
            + QuotedAttributeValue(row.LinkType);
    if (!row.Title.isEmpty())
        r += QLatin1Char(' ') + m_case.attribute(QLatin1String("title")) + QLatin1Char('=')
            + QuotedAttributeValue(row.Title);
    return r + QLatin1Char('>');
}

// The parts are put together in the order in which changeTo() queues new elements. Row sources are
// not looked at, as there is no old element they could refer to.
std::optional<TextReplacement> HtmlHeadText::newHead(const HtmlHeader &edited) const
{
    QStringList parts;
    if (edited.title != m_header.title && !edited.title.isEmpty())
        parts << newTitle(edited.title);
    if (!edited.soundUrl.isEmpty())
        parts << newSound(edited);
    if (!edited.baseLocation.isEmpty() || !edited.targetFrame.isEmpty())
        parts << newBase(edited);
    for (const MetaTagRow &row : edited.metaRows)
        parts << newMeta(row);
    for (const LinkRow &row : edited.linkRows)
        parts << newLink(row);
    if (!edited.styleBlock.isEmpty())
        parts << edited.styleBlock;
    if (!edited.scriptBlock.isEmpty())
        parts << edited.scriptBlock;
    // No HEAD is made just to hold nothing.
    if (parts.isEmpty())
        return std::nullopt;
    const QString head = m_case.tag(QLatin1String("HEAD"));
    QString text = QLatin1Char('<') + head + QLatin1Char('>') + m_lineBreak;
    for (const QString &part : parts)
        text += QLatin1Char('\t') + part + m_lineBreak;
    text += QStringLiteral("</") + head + QLatin1Char('>');
    return HeaderTagReplacement(m_page, text);
}

// All edits are collected with offsets into the unchanged m_page and joined only at the end, so no
// edit has to allow for the shift caused by another. Elements cut out are also noted in removed,
// and new ones wait in added, because their place depends on what stays.
std::optional<TextReplacement> HtmlHeadText::changeTo(const HtmlHeader &edited) const
{
    if (!hasHead())
        return newHead(edited);

    std::vector<Edit> edits;
    std::vector<const Element *> removed;
    struct Pending {
        Kind kind;
        QStringList elements;
    };
    std::vector<Pending> added;

    if (edited.title != m_header.title) {
        if (const Element *t = first(Kind::Title)) {
            if (edited.title.isEmpty()) {
                edits.push_back(removal(*t));
                removed.push_back(t);
            } else {
                // Inside the element, in place of its text between the blanks around it.
                qsizetype from = t->innerStart;
                qsizetype to = t->innerEnd;
                while (from < to && IsHtmlBlank(m_page.at(from)))
                    ++from;
                while (to > from && IsHtmlBlank(m_page.at(to - 1)))
                    --to;
                // An inside of blanks only is replaced as a whole. Otherwise the new title would
                // land behind the old blanks.
                if (from == to) {
                    from = t->innerStart;
                    to = t->innerEnd;
                }
                edits.push_back({ from, to - from, edited.title });
            }
        } else if (!edited.title.isEmpty()) {
            added.push_back({ Kind::Title, { newTitle(edited.title) } });
        }
    }

    // Joins the flag and the text into one value, so that one comparison also notices a switch
    // between infinite and a number.
    const auto loopOf = [](const HtmlHeader &h) {
        return h.soundLoopInfinite ? QStringLiteral("infinite") : h.soundLoop;
    };
    if (edited.soundUrl != m_header.soundUrl || loopOf(edited) != loopOf(m_header)) {
        if (const Element *s = first(Kind::Sound)) {
            // An empty address removes the element whatever the loop says, and with no element a
            // loop alone does not create one.
            if (edited.soundUrl.isEmpty()) {
                edits.push_back(removal(*s));
                removed.push_back(s);
            } else {
                std::vector<AttributeChange> changes;
                if (edited.soundUrl != m_header.soundUrl)
                    changes.push_back({ QStringLiteral("src"), edited.soundUrl });
                if (loopOf(edited) != loopOf(m_header))
                    changes.push_back({ QStringLiteral("loop"), loopOf(edited) });
                // The whole element is replaced by its edited text, so changes to several
                // attributes make one edit in the page and cannot overlap.
                edits.push_back({ s->start, s->end - s->start, withAttributes(*s, changes) });
            }
        } else if (!edited.soundUrl.isEmpty()) {
            added.push_back({ Kind::Sound, { newSound(edited) } });
        }
    }

    if (edited.baseLocation != m_header.baseLocation || edited.targetFrame != m_header.targetFrame) {
        if (const Element *b = first(Kind::Base)) {
            // The BASE goes only when both values are empty. When one is left, the true in the
            // changes below makes withAttributes() drop the cleared attribute and not leave an
            // empty href or target, which would still have a meaning.
            if (edited.baseLocation.isEmpty() && edited.targetFrame.isEmpty()) {
                edits.push_back(removal(*b));
                removed.push_back(b);
            } else {
                std::vector<AttributeChange> changes;
                if (edited.baseLocation != m_header.baseLocation)
                    changes.push_back({ QStringLiteral("href"), edited.baseLocation, true });
                if (edited.targetFrame != m_header.targetFrame)
                    changes.push_back({ QStringLiteral("target"), edited.targetFrame, true });
                edits.push_back({ b->start, b->end - b->start, withAttributes(*b, changes) });
            }
        } else {
            added.push_back({ Kind::Base, { newBase(edited) } });
        }
    }

    {
        // kept marks the elements that a row has claimed. With three METAs and rows whose sources
        // are 2, 0 and 2, the third row finds 2 taken and is written as a new META, and element 1,
        // which no row claims, is removed. Kept elements stay where they are, so a mere change in
        // the order of the rows is not written.
        std::vector<bool> kept(m_metas.size(), false);
        QStringList newMetas;
        for (const MetaTagRow &row : edited.metaRows) {
            if (row.source < 0 || row.source >= qsizetype(m_metas.size()) || kept[std::size_t(row.source)]) {
                newMetas << newMeta(row);
                continue;
            }
            kept[std::size_t(row.source)] = true;
            const MetaTagRow &old = m_header.metaRows[std::size_t(row.source)];
            if (row == old)
                continue;
            std::vector<AttributeChange> changes;
            const QString oldType = typeAttribute(old.MetaType);
            // A change of type renames the attribute in place. The value goes along even if it is
            // the same, because withAttributes() sets the attribute to whatever value the change
            // carries.
            if (row.MetaType != old.MetaType)
                changes.push_back({ oldType, row.MetaVal, false, typeAttribute(row.MetaType) });
            else if (row.MetaVal != old.MetaVal)
                changes.push_back({ oldType, row.MetaVal });
            if (row.MetaContent != old.MetaContent)
                changes.push_back({ QStringLiteral("content"), row.MetaContent });
            const Element &e = *m_metas[std::size_t(row.source)];
            edits.push_back({ e.start, e.end - e.start, withAttributes(e, changes) });
        }
        // Whatever no row has claimed was deleted from the table. This can be decided only after
        // all rows were seen.
        for (std::size_t i = 0; i < m_metas.size(); ++i) {
            if (!kept[i]) {
                edits.push_back(removal(*m_metas[i]));
                removed.push_back(m_metas[i]);
            }
        }
        if (!newMetas.isEmpty())
            added.push_back({ Kind::Meta, newMetas });
    }

    {
        // LINK rows are matched to their elements by source just as the META rows are.
        std::vector<bool> kept(m_links.size(), false);
        QStringList newLinks;
        for (const LinkRow &row : edited.linkRows) {
            if (row.source < 0 || row.source >= qsizetype(m_links.size()) || kept[std::size_t(row.source)]) {
                newLinks << newLink(row);
                continue;
            }
            kept[std::size_t(row.source)] = true;
            const LinkRow &old = m_header.linkRows[std::size_t(row.source)];
            if (row == old)
                continue;
            std::vector<AttributeChange> changes;
            if (row.REL != old.REL)
                changes.push_back({ QStringLiteral("rel"), row.REL });
            if (row.HREF != old.HREF)
                changes.push_back({ QStringLiteral("href"), row.HREF });
            // type and title are optional, so clearing one takes the attribute out; rel and href
            // do not ask for that.
            if (row.LinkType != old.LinkType)
                changes.push_back({ QStringLiteral("type"), row.LinkType, true });
            if (row.Title != old.Title)
                changes.push_back({ QStringLiteral("title"), row.Title, true });
            const Element &e = *m_links[std::size_t(row.source)];
            edits.push_back({ e.start, e.end - e.start, withAttributes(e, changes) });
        }
        for (std::size_t i = 0; i < m_links.size(); ++i) {
            if (!kept[i]) {
                edits.push_back(removal(*m_links[i]));
                removed.push_back(m_links[i]);
            }
        }
        if (!newLinks.isEmpty())
            added.push_back({ Kind::Link, newLinks });
    }

    // Both texts are whole elements. An emptied text removes the element, any other takes its
    // place, and without an old element the text is queued as a new one.
    const auto block = [&](Kind kind, const QString &oldText, const QString &newText) {
        if (newText == oldText)
            return;
        if (const Element *e = first(kind)) {
            if (newText.isEmpty()) {
                edits.push_back(removal(*e));
                removed.push_back(e);
            } else {
                edits.push_back({ e->start, e->end - e->start, newText });
            }
        } else if (!newText.isEmpty()) {
            added.push_back({ kind, { newText } });
        }
    };
    block(Kind::Style, m_header.styleBlock, edited.styleBlock);
    block(Kind::Script, m_header.scriptBlock, edited.scriptBlock);

    // Must come after every removal has been noted, since insertion() avoids the elements in
    // removed. Kinds that end up at the same place keep the order in which they were queued.
    for (const Pending &p : added) {
        edits.push_back(insertion(p.kind, removed, p.elements));
    }
    if (edits.empty())
        return std::nullopt;

    // One change from the first place that changes to the last; at one place, what is inserted
    // comes before what is replaced, each in the order made.
    std::stable_sort(edits.begin(), edits.end(), [](const Edit &a, const Edit &b) {
        if (a.start != b.start)
            return a.start < b.start;
        return a.length == 0 && b.length != 0;
    });
    const qsizetype start = edits.front().start;
    qsizetype end = start;
    // The end is the furthest reach of any edit, not that of the last one. With [10, 20) replaced
    // and an insertion at 30, the result covers [10, 30): the new text, the page from 20 to 30
    // unchanged, then the insertion.
    for (const Edit &e : edits)
        end = qMax(end, e.start + e.length);
    QString text;
    qsizetype cursor = start;
    for (const Edit &e : edits) {
        // Copies the untouched text between two edits; edits that start where the last one ended
        // have none.
        if (e.start > cursor)
            text += QStringView(m_page).mid(cursor, e.start - cursor);
        text += e.text;
        cursor = qMax(cursor, e.start + e.length);
    }
    // An edit can reproduce the old text, for instance when withAttributes() had nothing to write.
    // No replacement is returned then, so the caller sees no change.
    if (QStringView(m_page).mid(start, end - start) == text)
        return std::nullopt;
    return TextReplacement { start, end - start, text };
}

// A charset attribute on any META wins over a Content-Type, even one that stands earlier. A
// Content-Type that names no charset is passed over in favour of a later one; an empty string
// means that none was found.
QString HtmlHeadText::declaredCharset() const
{
    for (const Element *e : m_metas) {
        const HtmlTag tag = ReadHtmlTag(elementText(*e));
        if (const TagAttribute *a = tag.find(u"charset"))
            return a->value.trimmed();
    }
    for (const Element *e : m_metas) {
        const HtmlTag tag = ReadHtmlTag(elementText(*e));
        if (tag.value(u"http-equiv").compare(QLatin1String("content-type"), Qt::CaseInsensitive) != 0)
            continue;
        const QString content = tag.value(u"content");
        const auto [at, length] = charsetInContent(content);
        if (at >= 0)
            return content.mid(at, length);
    }
    return QString();
}

std::optional<TextReplacement> HtmlHeadText::charsetChange(const QString &charset) const
{
    // Names that differ only in letter case count as the same, so "UTF-8" is not rewritten as
    // "utf-8".
    if (declaredCharset().compare(charset, Qt::CaseInsensitive) == 0)
        return std::nullopt;
    if (!hasHead()) {
        // The copy keeps the title message that read() set, and newHead() leaves out a title equal
        // to it; the CHARSET row is the one META written.
        HtmlHeader edited = m_header;
        edited.metaRows = { MetaTagRow { QStringLiteral("CHARSET="), charset, QString() } };
        return newHead(edited);
    }
    const auto replacing = [](const Element &e, const QString &text) {
        return TextReplacement { e.start, e.end - e.start, text };
    };
    // The attribute is looked for first, as in declaredCharset(), so that the declaration which is
    // read is also the one that changes.
    for (const Element *e : m_metas) {
        const HtmlTag tag = ReadHtmlTag(elementText(*e));
        if (tag.find(u"charset"))
            return replacing(*e, withAttributes(*e, { { QStringLiteral("charset"), charset } }));
    }
    for (const Element *e : m_metas) {
        const HtmlTag tag = ReadHtmlTag(elementText(*e));
        if (tag.value(u"http-equiv").compare(QLatin1String("content-type"), Qt::CaseInsensitive) != 0)
            continue;
        QString content = tag.value(u"content");
        const auto [at, length] = charsetInContent(content);
        // An old name is replaced in place and the rest of the content stays. Without one it is
        // added at the end: "text/html" becomes "text/html; charset=utf-8", and an empty content
        // becomes "charset=utf-8" with no separator.
        if (at >= 0)
            content.replace(at, length, charset);
        else
            content += (content.isEmpty() ? QString() : QStringLiteral("; ")) + QStringLiteral("charset=")
                + charset;
        return replacing(*e, withAttributes(*e, { { QStringLiteral("content"), content } }));
    }
    // A new declaration goes first in the HEAD, where a browser looks for it.
    const QString meta = QLatin1Char('<') + m_case.tag(QLatin1String("META")) + QLatin1Char(' ')
        + m_case.attribute(QLatin1String("CHARSET")) + QLatin1Char('=') + QuotedAttributeValue(charset)
        + QLatin1Char('>');
    // Passing true skips the search for an anchor, which would put the tag behind the existing
    // METAs. The list of removed elements is empty because nothing is cut here.
    const Edit edit = insertion(Kind::Meta, {}, { meta }, true);
    return TextReplacement { edit.start, edit.length, edit.text };
}

} // namespace corvanel
