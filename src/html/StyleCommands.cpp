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
                        const StyleChooser &choose, const PageLetterCase &letterCase)
{
    // r is the tag without its class attribute: from its name through the value's closing quote,
    // or through the space after an unquoted value; an unquoted value at the end keeps the ">". A
    // quoted value without its closing quote takes nothing out.
    QString r = tag;
    bool classRemoved = false;
    QString classWord = letterCase.attribute(QLatin1String("class"));
    const HtmlTag read = ReadHtmlTag(tag);
    if (const TagAttribute *a = read.find(u"class");
        a && a->hasValue && (a->quote.isNull() || read.closeAt >= 0)) {
        qsizetype end = a->end; // just after the value
        if (a->quote.isNull() && end < tag.size() && tag.at(end) == QLatin1Char(' '))
            ++end;
        r = tag.left(a->nameStart) + tag.mid(end);
        classRemoved = true;
        classWord = a->name;
    }

    const QString notice = classRemoved ? QString() : StyleBoxNotice(namesCollected, styleCount);
    const std::optional<QString> chosen = choose(tag, notice);
    if (!chosen)
        return tag;

    const QString &t = *chosen;
    if (!t.isEmpty()) {
        const QString attribute = (t.startsWith(QLatin1Char('#')) ? letterCase.attribute(QLatin1String("id"))
                                                                  : classWord)
            + QLatin1Char('=');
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
                             ApplyStyleToTag(tag, namesCollected, styleCount, choose, LetterCaseOf(text)) };
}

QString ComposeStyledSpan(const QString &style, const QString &selectedText, const PageLetterCase &letterCase)
{
    const QString span = letterCase.tag(QLatin1String("SPAN"));
    return QLatin1Char('<') + span + QLatin1Char(' ') + letterCase.attribute(QLatin1String("class"))
        + QStringLiteral("=\"") + style + QStringLiteral("\">") + selectedText + QStringLiteral("</") + span
        + QLatin1Char('>');
}

TextReplacement InsertStyleReplacement(const QString &text, qsizetype selStart, qsizetype selLength,
                                       const QString &style)
{
    const qsizetype start = qBound(qsizetype(0), selStart, text.size());
    const qsizetype length = qBound(qsizetype(0), selLength, text.size() - start);
    return TextReplacement { start, length,
                             ComposeStyledSpan(style, text.mid(start, length), LetterCaseOf(text)) };
}

} // namespace corvanel
