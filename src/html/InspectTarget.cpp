#include "html/InspectTarget.h"

#include "html/HtmlTag.h"

namespace corvanel {

namespace {

bool isAsciiLetter(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
}

// The end of a tag name that begins at `at`: the first blank, "/" or ">".
qsizetype tagNameEnd(QStringView text, qsizetype at)
{
    qsizetype i = at;
    while (i < text.size() && !IsHtmlBlank(text[i]) && text[i] != u'/' && text[i] != u'>')
        ++i;
    return i;
}

bool isRawText(QStringView name)
{
    static const QLatin1String rawText[] = {
        QLatin1String("script"),  QLatin1String("style"),    QLatin1String("textarea"),
        QLatin1String("title"),   QLatin1String("xmp"),      QLatin1String("iframe"),
        QLatin1String("noembed"), QLatin1String("noframes"),
    };
    for (const QLatin1String &raw : rawText) {
        if (name.compare(raw, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Where the end tag of a raw text element begins ("</script" in any letter case, then a blank, "/"
// or ">"), from `from` on; the text's end when there is none.
qsizetype rawTextEnd(QStringView text, qsizetype from, QStringView name)
{
    qsizetype at = from;
    while ((at = text.indexOf(QLatin1String("</"), at)) >= 0) {
        const qsizetype nameEnd = at + 2 + name.size();
        if (text.mid(at + 2, name.size()).compare(name, Qt::CaseInsensitive) == 0
            && (nameEnd == text.size() || IsHtmlBlank(text[nameEnd]) || text[nameEnd] == u'/'
                || text[nameEnd] == u'>'))
            return at;
        at += 2;
    }
    return text.size();
}

// The position after the ">" that ends a markup declaration, end tag or processing instruction
// starting at `at`; the text's end when there is none.
qsizetype pastNext(QStringView text, qsizetype at, QStringView close)
{
    const qsizetype found = text.indexOf(close, at);
    return found < 0 ? text.size() : found + close.size();
}

} // namespace

QString InspectTarget::mark(QStringView page)
{
    QString out;
    out.reserve(page.size() + page.size() / 4);
    qsizetype copied = 0; // page[0, copied) is in out
    qsizetype i = 0;
    while ((i = page.indexOf(u'<', i)) >= 0) {
        if (i + 1 >= page.size())
            break;
        const QChar next = page[i + 1];
        if (page.mid(i, 4) == QLatin1String("<!--")) {
            // "<!-->" and "<!--->" are empty comments.
            const qsizetype close = page.indexOf(QLatin1String("-->"), i + 2);
            i = close < 0 ? page.size() : close + 3;
        } else if (next == u'!' || next == u'?') {
            i = pastNext(page, i + 2, u">");
        } else if (next == u'/') {
            const qsizetype end = TagEnd(page, i);
            i = end < 0 ? page.size() : end + 1;
        } else if (isAsciiLetter(next)) {
            const qsizetype nameEnd = tagNameEnd(page, i + 1);
            const QStringView name = page.mid(i + 1, nameEnd - i - 1);
            out.append(page.mid(copied, nameEnd - copied));
            out.append(u' ');
            out.append(attributeName());
            out.append(QLatin1String("=\""));
            out.append(QString::number(i));
            out.append(u'"');
            copied = nameEnd;
            const qsizetype end = TagEnd(page, i);
            if (end < 0)
                break;
            i = end + 1;
            if (name.compare(QLatin1String("plaintext"), Qt::CaseInsensitive) == 0)
                break;
            if (isRawText(name))
                i = rawTextEnd(page, i, name);
        } else {
            ++i; // a "<" in the text
        }
    }
    out.append(page.mid(copied));
    return out;
}

InspectTarget::Span InspectTarget::tagAt(QStringView page, qsizetype offset)
{
    if (offset < 0 || offset + 1 >= page.size() || page[offset] != u'<' || !isAsciiLetter(page[offset + 1]))
        return {};
    const qsizetype end = TagEnd(page, offset);
    return { offset, end < 0 ? page.size() : end + 1 };
}

} // namespace corvanel
