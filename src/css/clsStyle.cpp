#include "css/clsStyle.h"

#include "core/TextHelpers.h"
#include "css/CssScanner.h"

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
    // Braces in comments, strings and parentheses, and escaped ones, do not count.
    constexpr unsigned marks = CssScanner::Parentheses | CssScanner::Braces;
    CssScanner scanner(definition);
    int depth = 0;
    for (CssScanner::Token token = scanner.next<marks>(); token != CssScanner::Token::End;
         token = scanner.next<marks>()) {
        if (scanner.parenDepth() > 0)
            continue;
        if (token == CssScanner::Token::OpenBrace) {
            if (++depth > 1)
                return true;
        } else if (token == CssScanner::Token::CloseBrace) {
            if (depth > 0)
                --depth;
        }
    }
    return false;
}

} // namespace corvanel
