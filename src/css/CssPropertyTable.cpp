#include "css/CssPropertyTable.h"

#include <QRegularExpression>

namespace corvanel {

// Defined in the source file the build makes from PropertyData.txt.
extern const char *const kCssPropertyData;

namespace {

QStringList words(const QString &field)
{
    return field.split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

void noteFunctions(const QString &syntax, QHash<QString, bool> &functions)
{
    static const QRegularExpression name(QStringLiteral("([A-Za-z-][A-Za-z0-9-]*)\\("));
    for (auto it = name.globalMatch(syntax); it.hasNext();)
        functions.insert(it.next().captured(1).toLower(), true);
}

} // namespace

const CssPropertyTable &CssPropertyTable::standard()
{
    static const CssPropertyTable table(QString::fromUtf8(kCssPropertyData));
    return table;
}

CssPropertyTable::CssPropertyTable(const QString &dataText)
{
    const QStringList lines = dataText.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        if (line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList f = line.split(QLatin1Char('\t'));
        const QString &kind = f.at(0);
        if (kind == QLatin1String("source") && f.size() >= 3) {
            m_source = f.at(1) + QLatin1Char(' ') + f.at(2);
        } else if (kind == QLatin1String("P") && f.size() >= 8) {
            CssProperty p;
            p.name = f.at(1);
            p.inherited = f.at(2) == QLatin1String("1");
            p.initial = f.at(3);
            p.shorthands = words(f.at(4));
            p.longhands = words(f.at(5));
            p.keywords = words(f.at(6));
            p.syntax = f.at(7);
            noteFunctions(p.syntax, m_functions);
            m_byName.insert(p.name.toLower(), static_cast<qsizetype>(m_properties.size()));
            m_properties.push_back(std::move(p));
        } else if (kind == QLatin1String("T") && f.size() >= 3) {
            m_types.insert(f.at(1), f.at(2));
            if (f.at(1).endsWith(QLatin1String("()")))
                m_functions.insert(f.at(1).chopped(2).toLower(), true);
            noteFunctions(f.at(2), m_functions);
        } else if (kind == QLatin1String("D") && f.size() >= 4) {
            m_descriptors.insert(f.at(1).toLower() + QLatin1Char('\t') + f.at(2).toLower(), f.at(3));
            m_atRules.insert(f.at(1).toLower(), true);
            noteFunctions(f.at(3), m_functions);
        }
    }
    // Values may always be written with url(); the value types name it only as <url>.
    m_functions.insert(QStringLiteral("url"), true);
}

const CssProperty *CssPropertyTable::property(const QString &name) const
{
    const auto it = m_byName.constFind(name.toLower());
    return it == m_byName.constEnd() ? nullptr : &m_properties[static_cast<size_t>(*it)];
}

const QString *CssPropertyTable::valueType(const QString &name) const
{
    const auto it = m_types.constFind(name);
    return it == m_types.constEnd() ? nullptr : &*it;
}

const QString *CssPropertyTable::descriptor(const QString &atRule, const QString &name) const
{
    const auto it = m_descriptors.constFind(atRule.toLower() + QLatin1Char('\t') + name.toLower());
    return it == m_descriptors.constEnd() ? nullptr : &*it;
}

bool CssPropertyTable::hasDescriptors(const QString &atRule) const
{
    return m_atRules.contains(atRule.toLower());
}

QStringList CssPropertyTable::propertyNames() const
{
    QStringList names;
    names.reserve(static_cast<qsizetype>(m_properties.size()));
    for (const CssProperty &p : m_properties)
        names.append(p.name);
    return names;
}

} // namespace corvanel
