#include "html/SelectStyleModel.h"

#include <QCoreApplication>

#include "core/TextHelpers.h"
#include "html/HtmlTag.h"
#include "html/HtmlText.h"

namespace corvanel {

QString SelectStyleModel::NoStylesText()
{
    return QCoreApplication::translate("SelectStyleModel", "Sorry, no styles found!");
}
QString SelectStyleModel::NotSelectedText()
{
    return QCoreApplication::translate("SelectStyleModel", "Style not selected") + NewLine();
}
QString SelectStyleModel::NotFoundText()
{
    return QCoreApplication::translate("SelectStyleModel", "Style definition not found");
}

void SelectStyleModel::BuildTagList(const StyleLookup &styles)
{
    // The tag name: from the second character to the first space; when that gives nothing, to the
    // first ">" (or the end of a tag without one).
    QString name;
    const qsizetype space = m_tag.indexOf(QLatin1Char(' '), 1);
    if (space > 1)
        name = m_tag.mid(1, space - 1);
    if (name.isEmpty()) {
        const qsizetype close = m_tag.indexOf(QLatin1Char('>'), 1);
        name = close < 0 ? m_tag.mid(1) : m_tag.mid(1, close - 1);
    }
    if (name.isEmpty())
        return;
    m_tagName = name;

    m_choices.clear();
    m_upperChoices.clear();
    m_boxText.clear();
    const qsizetype count = styles.StyleCount();
    if (count <= 0) {
        m_boxText = NoStylesText();
        return;
    }
    for (qsizetype i = 1; i <= count; ++i) {
        const QString full = styles.StyleName(i);
        for (const QString &shortName : ClassNamesFor(full, name)) {
            AddStyleChoice(shortName);
            RememberDefinition(styles, shortName, full);
        }
    }
    ShowCurrentStyle();
}

void SelectStyleModel::AddStyleChoice(const QString &shortName)
{
    const QString key = UpperSameLength(shortName);
    if (m_upperChoices.contains(key))
        return;
    m_upperChoices.insert(key);
    m_choices << shortName;
}

void SelectStyleModel::RememberDefinition(const StyleLookup &styles, const QString &shortName,
                                          const QString &fullName)
{
    const QString definition = FormatDefinition(styles.StyleDefinition(fullName));
    const QString key = UpperSameLength(shortName);
    const auto found = m_definitionIndex.constFind(key);
    if (found != m_definitionIndex.constEnd()) {
        m_definitions[*found].definition = definition;
        return;
    }
    m_definitionIndex.insert(key, m_definitions.size());
    m_definitions.push_back({ shortName, definition });
}

void SelectStyleModel::ShowCurrentStyle()
{
    // The tag's class attribute, else its id, read as a browser reads them: data-class or grid=
    // are other attributes.
    const HtmlTag tag = ReadHtmlTag(m_tag);
    const TagAttribute *a = tag.find(u"class");
    if (!a || !a->hasValue)
        a = tag.find(u"id");
    if (a && a->hasValue)
        m_boxText = a->value;
}

namespace {

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('-') || c == QLatin1Char('_') || c.unicode() >= 0x80;
}

// The end of a name (an identifier, with its escapes) that begins at i.
qsizetype nameEnd(const QString &s, qsizetype i)
{
    while (i < s.size()) {
        if (s.at(i) == QLatin1Char('\\') && i + 1 < s.size())
            i += 2;
        else if (isNameChar(s.at(i)))
            ++i;
        else
            break;
    }
    return i;
}

// Past a bracketed or parenthesised part that opens at i, nested ones and quoted text included.
qsizetype pastGroup(const QString &s, qsizetype i)
{
    int depth = 0;
    QChar quote;
    for (; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (!quote.isNull()) {
            if (c == QLatin1Char('\\'))
                ++i;
            else if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char('(') || c == QLatin1Char('[')) {
            ++depth;
        } else if (c == QLatin1Char(')') || c == QLatin1Char(']')) {
            if (--depth == 0)
                return i + 1;
        }
    }
    return i;
}

} // namespace

QStringList SelectStyleModel::ClassNamesFor(const QString &selector, const QString &tagName)
{
    // Walk the compound selectors (the parts between blanks, ">", "+", "~" and ","): a compound
    // whose element is this tag's, "*" or none gives its class names.
    QStringList out;
    QString element;
    QStringList classes;
    bool elementSeen = false;
    const auto endCompound = [&] {
        if (element.isEmpty() || element == QLatin1String("*")
            || element.compare(tagName, Qt::CaseInsensitive) == 0)
            for (const QString &c : std::as_const(classes))
                if (!out.contains(c))
                    out << c;
        element.clear();
        classes.clear();
        elementSeen = false;
    };
    qsizetype i = 0;
    const qsizetype n = selector.size();
    while (i < n) {
        const QChar c = selector.at(i);
        if (c == QLatin1Char('.')) {
            const qsizetype end = nameEnd(selector, i + 1);
            if (end > i + 1)
                classes << selector.mid(i + 1, end - i - 1);
            elementSeen = true;
            i = qMax(end, i + 1);
        } else if (c == QLatin1Char('#')) {
            elementSeen = true;
            i = qMax(nameEnd(selector, i + 1), i + 1);
        } else if (c == QLatin1Char('[')) {
            elementSeen = true;
            i = pastGroup(selector, i);
        } else if (c == QLatin1Char(':')) {
            elementSeen = true;
            ++i;
            if (i < n && selector.at(i) == QLatin1Char(':'))
                ++i;
            i = nameEnd(selector, i);
            if (i < n && selector.at(i) == QLatin1Char('('))
                i = pastGroup(selector, i);
        } else if (c == QLatin1Char('*') && !elementSeen) {
            element = QStringLiteral("*");
            elementSeen = true;
            ++i;
        } else if (isNameChar(c) && !elementSeen) {
            const qsizetype end = nameEnd(selector, i);
            element = selector.mid(i, end - i);
            elementSeen = true;
            i = end;
        } else {
            // A blank, a combinator, a comma or anything else ends the compound.
            if (elementSeen)
                endCompound();
            ++i;
        }
    }
    endCompound();
    return out;
}

QString SelectStyleModel::FormatDefinition(const QString &definition)
{
    if (definition.isEmpty())
        return definition;
    const QString breakAndTab = NewLine() + QLatin1Char('\t');
    QString out;
    out.reserve(definition.size() + definition.size() / 4);
    for (const QChar c : definition) {
        out += c;
        if (c == QLatin1Char('{') || c == QLatin1Char(';'))
            out += breakAndTab;
    }
    // The closing brace goes on a line of its own, without the blanks that stood before it.
    const qsizetype close = out.lastIndexOf(QLatin1Char('}'));
    if (close > 0) {
        qsizetype keep = close;
        while (keep > 0 && (out.at(keep - 1) == QLatin1Char(' ') || out.at(keep - 1) == QLatin1Char('\t')))
            --keep;
        const QString before = out.left(keep);
        out = before + (before.endsWith(NewLine()) || before.isEmpty() ? QString() : NewLine())
            + out.mid(close);
    }
    return TrimSpaces(out);
}

QString SelectStyleModel::PreviewFor(const QString &boxText) const
{
    // Short names are distinct without regard to case, so at most one pair matches.
    const auto found = m_definitionIndex.constFind(UpperSameLength(boxText));
    if (found == m_definitionIndex.constEnd())
        return NotFoundText();
    return m_definitions[*found].definition;
}

} // namespace corvanel
