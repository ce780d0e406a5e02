#include "core/clsStyle.h"

#include "core/TextHelpers.h"

namespace corvanel {

clsStyle::clsStyle(const QString &name, const QString &text, const QString &comment)
    : m_name(name), m_text(text), m_comment(NormaliseComment(comment))
{
}

std::shared_ptr<clsStyle> clsStyle::Create(const QString &name, const QString &text, const QString &comment)
{
    return std::make_shared<clsStyle>(name, text, comment);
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

} // namespace corvanel
