#pragma once

#include "css/StyleValues.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

namespace corvanel {

// One row of the named colour table: a name and its "#rrggbb" value.
struct NamedColour {
    QString name;
    QString value;
};

// The closed vocabulary of style definitions: the values each field offers, in the order the
// dialog lists them and the shorthand readings try them.
class PropertyCatalogue {
public:
    // The offered values of a field; empty for free-text fields (text indent, background image)
    // and for the pending font name, whose list is the installed screen fonts.
    static const QStringList &offeredValues(StyleField f);
    // The offered values of an edge set's value field.
    static const QStringList &offeredEdgeValues(EdgeSetId id);
    // "Top", "Right", "Bottom", "Left": what an edge selector offers.
    static const QStringList &edgeSelectorValues();
    // "serif", "sans-serif", "cursive", "fantasy", "monospace".
    static const QStringList &genericFamilies();
    // The colour list offered by every colour field, "transparent" first.
    static const QStringList &colourList();
    // The sixteen named colours in the order they are tried.
    static const QList<NamedColour> &namedColours();
    // The value written into a position of a border-style / border-color list that holds nothing.
    static QString edgeFiller(EdgeSetId id); // "none", "transparent", empty for the others
};

// The colour a colour sample shows for a value: a named colour (any case, spaces trimmed) or its
// "#rrggbb" value, else the value read as hexadecimal (black when it is not). Never changes the value.
QColor SwatchColour(const QString &text);

} // namespace corvanel
