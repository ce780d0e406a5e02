#pragma once

#include "css/StyleValues.h"

#include <QString>

namespace corvanel {

// Reading definition text into a StyleValues record. Nothing is ever reported: what the catalogue
// does not hold is kept as an "other" declaration, and text that is no declaration is passed over.

// Reads every declaration of a definition ("{ name: value; ... }") into the record; fields the text
// does not name keep their values. Text before the first "{" is never read; without "{" nothing is.
void ParseDefinition(StyleValues &values, const QString &definition);

// Stores one declaration. upperName is the cleaned, upper-cased property name; writtenName the same
// name in its own letter case, used when the declaration is kept as an "other" declaration (an empty
// writtenName falls back to upperName in lower case).
void ApplyDeclaration(StyleValues &values, const QString &upperName, const QString &value,
                      const QString &writtenName = QString());

// Stores into the field the first of its offered values that stands in text as a whole word
// (bounded by the text's ends or by spaces; letter case counts). No match empties the field,
// except when text is empty, which leaves the field as it is.
void PickOfferedValue(StyleValues &values, StyleField field, const QString &text);

// From the first "url" (any letter case) to the first ")" after it, both included; the rest of the
// text when no ")" follows; empty when the text holds no "url".
QString FindUrl(const QString &text);
// From the first "#" up to the next space or the end; empty when the text holds no "#".
QString FindHashColour(const QString &text);

} // namespace corvanel
