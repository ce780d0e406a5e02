#include "css/clsStyle.h"

#include "core/TextHelpers.h"

#include <utility>

namespace corvanel {

clsStyle::clsStyle(const QString &name, const QString &text, const QString &comment)
    : m_name(name),
      m_text(text),
      m_comment(NormaliseComment(comment)),
      m_holdsNestedRules(DefinitionHoldsNestedRules(text))
{
}

std::shared_ptr<clsStyle> clsStyle::Create(const QString &name, const QString &text, const QString &comment)
{
    return std::make_shared<clsStyle>(name, text, comment);
}

std::shared_ptr<clsStyle> clsStyle::Create(const QString &name, const QString &text, const QString &comment,
                                           bool holdsNestedRules)
{
    return Create(QString(name), QString(text), QString(comment), holdsNestedRules);
}

std::shared_ptr<clsStyle> clsStyle::Create(QString &&name, QString &&text, QString &&comment,
                                           bool holdsNestedRules)
{
    auto entry = std::make_shared<clsStyle>();
    entry->m_name = std::move(name);
    entry->m_text = std::move(text);
    entry->m_comment = NormaliseComment(comment);
    entry->m_holdsNestedRules = holdsNestedRules;
    return entry;
}

std::shared_ptr<clsStyle> clsStyle::CreateStatement(const QString &statement, const QString &comment)
{
    auto entry = std::make_shared<clsStyle>(statement, QString(), comment);
    entry->SetIsStatement(true);
    return entry;
}

void clsStyle::SetStyleText(const QString &text)
{
    m_text = text;
    m_holdsNestedRules = DefinitionHoldsNestedRules(text);
}

QString clsStyle::NormaliseComment(const QString &comment)
{
    if (comment.isEmpty())
        return QString();
    QString text = TrimSpaces(comment);
    if (!text.startsWith(QLatin1String("/*")))
        text.prepend(QLatin1String("/* "));
    if (!text.contains(QLatin1String("*/")))
        text.append(QLatin1String(" */"));
    return text;
}

void clsStyle::SetComment(const QString &comment)
{
    m_comment = NormaliseComment(comment);
}

bool clsStyle::DefinitionHoldsNestedRules(const QString &definition)
{
    // The same lexical rules as the style sheet reader: comments, quoted strings (ended by their
    // quote or a line break, a backslash escaping the next character) and parentheses hide braces.
    const qsizetype n = definition.size();
    int depth = 0;
    qsizetype parens = 0;
    QChar quote;
    for (qsizetype i = 0; i < n; ++i) {
        const QChar ch = definition.at(i);
        if (!quote.isNull()) {
            if (ch == QLatin1Char('\\'))
                ++i;
            else if (ch == quote || ch == QLatin1Char('\n') || ch == QLatin1Char('\r'))
                quote = QChar();
            continue;
        }
        if (ch == QLatin1Char('/') && i + 1 < n && definition.at(i + 1) == QLatin1Char('*')) {
            const qsizetype close = definition.indexOf(QLatin1String("*/"), i + 2);
            if (close < 0)
                return false;
            i = close + 1;
        } else if (ch == QLatin1Char('"') || ch == QLatin1Char('\'')) {
            quote = ch;
        } else if (ch == QLatin1Char('(')) {
            ++parens;
        } else if (ch == QLatin1Char(')')) {
            if (parens > 0)
                --parens;
        } else if (parens > 0) {
            continue;
        } else if (ch == QLatin1Char('{')) {
            if (++depth > 1)
                return true;
        } else if (ch == QLatin1Char('}')) {
            if (depth > 0)
                --depth;
        }
    }
    return false;
}

} // namespace corvanel
