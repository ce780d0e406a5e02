#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace corvanel {

// One standard CSS property as the property table knows it.
struct CssProperty {
    QString name;
    bool inherited = false;
    QString initial; // empty for a shorthand, whose initial value is that of its longhands
    QStringList shorthands; // the shorthands that set this property
    QStringList longhands; // for a shorthand, the properties it sets
    QStringList keywords; // every keyword the value may hold, for completion
    QString syntax; // in the CSS value definition syntax
};

// The table of every standard CSS property, its value types and the descriptors of the at-rules,
// read from the data file kept with the sources (made by scripts/generate-css-properties.sh from
// mdn-data). Names are matched without regard to case. Pure data: no widgets.
class CssPropertyTable {
public:
    // The table built into Corvanel.
    static const CssPropertyTable &standard();
    // A table read from text in the data file's format.
    explicit CssPropertyTable(const QString &dataText);

    const CssProperty *property(const QString &name) const;
    // The syntax of a named value type ("line-style", "rgb()"), or null when there is none.
    const QString *valueType(const QString &name) const;
    // The syntax of a descriptor of an at-rule ("@font-face", "src"), or null when there is none.
    const QString *descriptor(const QString &atRule, const QString &name) const;
    bool hasDescriptors(const QString &atRule) const;
    // Every property name, in alphabetical order.
    QStringList propertyNames() const;
    // The names of the functions the value syntaxes define ("rgb", "calc", ...), lower case.
    bool isKnownFunction(const QString &lowerName) const { return m_functions.contains(lowerName); }
    // "mdn-data 2.39.0": where the table came from.
    const QString &source() const { return m_source; }

private:
    std::vector<CssProperty> m_properties;
    QHash<QString, qsizetype> m_byName;
    QHash<QString, QString> m_types;
    QHash<QString, QString> m_descriptors; // "@rule\tname" -> syntax
    QHash<QString, bool> m_atRules;
    QHash<QString, bool> m_functions;
    QString m_source;
};

} // namespace corvanel
