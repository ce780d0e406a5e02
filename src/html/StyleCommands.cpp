#include "html/StyleCommands.h"

#include <QCoreApplication>

#include "core/TextHelpers.h"
#include "html/HtmlText.h"

namespace corvanel {

std::optional<TagRange> FindTagAtCaret(const QString &text, qsizetype caret)
{
    qsizetype s = qBound(qsizetype(0), caret, text.size());
    while (s > 0 && text.at(s - 1) != QLatin1Char('<'))
        --s;
    if (s == 0)
        return std::nullopt;
    const qsizetype open = s - 1;
    const qsizetype close = text.indexOf(QLatin1Char('>'), open);
    if (close < 0)
        return std::nullopt;
    return TagRange { open, close - open + 1 };
}

QString StyleBoxNotice(bool namesCollected, qsizetype styleCount)
{
    if (namesCollected && styleCount == 0)
        return QCoreApplication::translate("StyleCommands", "No style names found!");
    return QCoreApplication::translate("StyleCommands", "Select a style");
}

QString ApplyStyleToTag(const QString &tag, bool namesCollected, qsizetype styleCount,
                        const StyleChooser &choose)
{
    // r is the tag without its class attribute: from "class=" through the value's closing quote, or
    // through the space after an unquoted value; an unquoted value at the end keeps the ">".
    QString r = tag;
    bool classRemoved = false;
    const qsizetype c = LowerSameLength(tag).indexOf(QLatin1String("class="));
    if (c >= 0) {
        const qsizetype v = c + 6;
        qsizetype last = -1; // last character taken out
        if (v < tag.size() && tag.at(v) == QLatin1Char('"')) {
            last = tag.indexOf(QLatin1Char('"'), v + 1);
        } else {
            last = tag.indexOf(QLatin1Char(' '), v + 1);
            if (last < 0)
                last = tag.endsWith(QLatin1Char('>')) ? tag.size() - 2 : tag.size() - 1;
        }
        if (last >= c) {
            r = tag.left(c) + tag.mid(last + 1);
            classRemoved = true;
        }
    }

    const QString notice = classRemoved ? QString() : StyleBoxNotice(namesCollected, styleCount);
    const std::optional<QString> chosen = choose(tag, notice);
    if (!chosen)
        return tag;

    const QString &t = *chosen;
    if (!t.isEmpty()) {
        const QString attribute = t.startsWith(QLatin1Char('#')) ? QStringLiteral("id=")
                                                                 : QStringLiteral("class=");
        return TrimSpaces(r.left(qMax(qsizetype(0), r.size() - 1))) + QLatin1Char(' ') + attribute
            + QLatin1Char('"') + t + QLatin1Char('"') + QLatin1Char('>');
    }
    QString result = TrimSpaces(r);
    if (result.endsWith(QLatin1Char('>')))
        result = TrimSpaces(result.left(result.size() - 1)) + QLatin1Char('>');
    return result;
}

std::optional<TextReplacement> SelectStyleReplacement(const QString &text, qsizetype caret,
                                                      bool namesCollected, qsizetype styleCount,
                                                      const StyleChooser &choose)
{
    const std::optional<TagRange> range = FindTagAtCaret(text, caret);
    if (!range)
        return std::nullopt;
    const QString tag = text.mid(range->start, range->length);
    return TextReplacement { range->start, range->length,
                             ApplyStyleToTag(tag, namesCollected, styleCount, choose) };
}

QString ComposeStyledSpan(const QString &style, const QString &selectedText)
{
    return QStringLiteral("<SPAN class=\"") + style + QStringLiteral("\">") + selectedText
        + QStringLiteral("</SPAN>");
}

TextReplacement InsertStyleReplacement(const QString &text, qsizetype selStart, qsizetype selLength,
                                       const QString &style)
{
    const qsizetype start = qBound(qsizetype(0), selStart, text.size());
    const qsizetype length = qBound(qsizetype(0), selLength, text.size() - start);
    return TextReplacement { start, length, ComposeStyledSpan(style, text.mid(start, length)) };
}

} // namespace corvanel
