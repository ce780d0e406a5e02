#include "html/SelectStyleModel.h"

#include <QCoreApplication>

#include "core/TextHelpers.h"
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
    const QString upperName = UpperSameLength(name);
    for (qsizetype i = 1; i <= count; ++i) {
        const QString full = styles.StyleName(i);
        const qsizetype dot = full.indexOf(QLatin1Char('.'));
        QString shortName;
        if (dot == 0)
            shortName = full.mid(1);
        else if (dot > 0 && UpperSameLength(TrimSpaces(full.left(dot))) == upperName)
            shortName = full.mid(dot + 1);
        else
            continue;
        AddStyleChoice(shortName);
        RememberDefinition(styles, shortName, full);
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
    const QString upper = UpperSameLength(m_tag);
    qsizetype at = upper.indexOf(QLatin1String("CLASS="));
    qsizetype valueStart = at + 6;
    if (at < 0) {
        at = upper.indexOf(QLatin1String("ID="));
        valueStart = at + 3;
    }
    if (at < 0)
        return;
    const qsizetype end = m_tag.endsWith(QLatin1Char('>')) ? m_tag.size() - 1 : m_tag.size();
    m_boxText = ReadAttributeValueAt(m_tag, valueStart, end);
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
