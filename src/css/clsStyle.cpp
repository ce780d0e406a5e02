#include "css/clsStyle.h"

#include "core/TextHelpers.h"
#include "css/CssScanner.h"

#include <utility>

namespace corvanel {

clsStyle::clsStyle(const QString &name, const QString &text, const QString &comment)
    : m_name(name),
      m_text(text),
      m_comment(NormaliseComment(comment)),
      m_holdsNestedRules(DefinitionHoldsNestedRules(text) || DefinitionHoldsStatements(text))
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
    // A reader's scan counts braces only; a block of statements alone ("{ @layer reset; }") is
    // kept as read as well.
    entry->m_holdsNestedRules = holdsNestedRules || DefinitionHoldsStatements(entry->m_text);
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
    m_holdsNestedRules = DefinitionHoldsNestedRules(text) || DefinitionHoldsStatements(text);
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

bool clsStyle::DefinitionHoldsStatements(const QString &definition)
{
    if (!definition.contains(QLatin1Char('@')))
        return false;
    const QStringView text(definition);
    const qsizetype open = text.indexOf(QLatin1Char('{'));
    if (open < 0)
        return false;
    // Each piece inside the outer braces starts after the "{" or a ";"; comments and blanks before
    // its first character are passed over.
    constexpr unsigned marks = CssScanner::Parentheses | CssScanner::Braces | CssScanner::Semicolons;
    CssScanner scanner(text, open + 1);
    qsizetype pieceStart = open + 1;
    bool looking = true; // the piece's first character is still to come
    int depth = 1;
    const auto firstCharacterBefore = [&](qsizetype end) {
        qsizetype i = pieceStart;
        while (i < end && text[i].isSpace())
            ++i;
        return i < end ? text[i] : QChar();
    };
    for (CssScanner::Token token = scanner.next<marks>(); token != CssScanner::Token::End;
         token = scanner.next<marks>()) {
        if (token == CssScanner::Token::Comment) {
            if (looking && firstCharacterBefore(scanner.start()).isNull())
                pieceStart = scanner.end();
            else
                looking = false;
            continue;
        }
        if (looking && depth == 1) {
            if (firstCharacterBefore(scanner.start()) == QLatin1Char('@'))
                return true;
            if (!firstCharacterBefore(scanner.start()).isNull())
                looking = false;
        }
        if (scanner.parenDepth() > 0)
            continue;
        if (token == CssScanner::Token::OpenBrace) {
            ++depth;
        } else if (token == CssScanner::Token::CloseBrace) {
            if (--depth == 0)
                return false;
        } else if (scanner.isStatementEnd(token) && depth == 1) {
            pieceStart = scanner.end();
            looking = true;
        }
    }
    return looking && depth == 1 && firstCharacterBefore(text.size()) == QLatin1Char('@');
}

} // namespace corvanel
