/*
 * Finds the HEAD element in a page's text, turns it into the header model, writes a model out as a
 * new HEAD and works out which stretch of the page that HEAD replaces. The text from
 * ReadHeaderTagContents goes to ParseHtmlHeader, which leaves the reading to HtmlHeadText; the
 * text from ComposeHtmlHeader is meant for HeaderTagReplacement. The functions share no state and
 * leave the page text alone. Both page searches look for whole tag names in an upper-cased copy
 * and use the positions found there on the original text.
 */
#include "html/HtmlHeaderModel.h"

#include "core/TextHelpers.h"
#include "html/HtmlHeadText.h"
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
    // A longer name is skipped and the search goes on behind it: in "<HEADER><HEAD>" the mark
    // "<HEAD" is refused at 0, because "E" follows, and found at 8. A mark that ends the text
    // counts as whole.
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

// The comparison is exact, so only the upper-case words with their "=" count as named;
// ComposeHtmlHeader writes CONTENT for such rows even when it is empty.
bool isNamedMetaType(const QString &type)
{
    return type == QLatin1String("NAME=") || type == QLatin1String("HTTP-EQUIV=");
}

} // namespace

QString ReadHeaderTagContents(const QString &pageText)
{
    // Positions in this copy are used on pageText, so both must have the same length; a plain
    // toUpper can lengthen text ("ß" becomes "SS") and would shift every later position.
    const QString upper = UpperSameLength(pageText);
    const qsizetype h = findTagMark(upper, QStringLiteral("<HEAD"), 0);
    if (h < 0)
        return QString();
    // Searching from h ignores a closing tag that stands before the opening one.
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
            // A closing tag without its ">" gives up the rest of the text to the replacement.
            const qsizetype end = close < 0 ? pageText.size() : close + 1;
            return { h, end - h, newHeader };
        }
        const qsizetype body = findTagMark(upper, QStringLiteral("<BODY"), h);
        if (body >= 0)
            return { h, body - h, newHeader };
        // Only the opening tag goes: through its ">", unless another tag begins first.
        const qsizetype close = upper.indexOf(QLatin1Char('>'), h);
        const qsizetype nextTag = upper.indexOf(QLatin1Char('<'), h + 1);
        // The 5 is the length of "<HEAD". In "<HEAD<TITLE>" the first ">" is at 11 but another tag
        // begins at 5, so only those 5 characters go and the TITLE tag stays whole.
        const qsizetype length = (close < 0 || (nextTag >= 0 && nextTag < close)) ? 5 : close - h + 1;
        return { h, length, newHeader };
    }
    const qsizetype html = upper.indexOf(QLatin1String("<HTML>"));
    // The length 0 makes this a pure insertion; 6 is the length of "<HTML>", so the header lands
    // just behind its ">".
    return { html < 0 ? 0 : html + 6, 0, NewLine() + newHeader };
}

HtmlHeader ParseHtmlHeader(const QString &headerText)
{
    // Empty text means that ReadHeaderTagContents found no HEAD or no closing tag for it; the
    // model then keeps its defaults apart from this title.
    if (headerText.isEmpty()) {
        HtmlHeader header;
        header.title = QStringLiteral("No title found");
        return header;
    }
    return HtmlHeadText(headerText).header();
}

QString ComposeHtmlHeader(const HtmlHeader &header, qsizetype styleCount, const QString &styleData)
{
    const QString lb = NewLine();
    auto quoted = [](const QString &value) { return dq + value + dq; };

    QString r = QStringLiteral("<HEAD>") + lb;
    if (!header.title.isEmpty())
        r += tab + QStringLiteral("<TITLE>") + header.title + QStringLiteral("</TITLE>") + lb;
    // The loop value is written only along with a sound address, and "infinite" takes precedence
    // over the typed count.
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
                // MetaType already ends in "=", so none is added: "CHARSET=" with the value utf-8
                // and no content gives <META CHARSET="utf-8">.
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
        // All four attributes are written for each row, empty ones too, such as title="".
        for (const LinkRow &row : header.linkRows) {
            r += tab + QStringLiteral("<LINK REL=") + quoted(row.REL) + QStringLiteral(" HREF=")
                + quoted(row.HREF) + QStringLiteral(" type=") + quoted(row.LinkType)
                + QStringLiteral(" title=") + quoted(row.Title) + QLatin1Char('>') + lb;
        }
    }
    // The style text comes from the caller's list, not from header.styleBlock; with a count of 0
    // no style is written, whatever styleData holds.
    if (styleCount > 0)
        r += lb + styleData + lb;
    if (!header.scriptBlock.isEmpty())
        r += header.scriptBlock + lb;
    r += QStringLiteral("</HEAD>");
    return r;
}

} // namespace corvanel
