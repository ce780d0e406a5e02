#pragma once

#include "css/StyleValues.h"

#include <QString>

#include <optional>

namespace corvanel {

// The "all sides" rule of the box model panel. The record holds margin, padding and border width
// as four edges, which are written one declaration each; a box whose four sides are equal is
// written as its shorthand ("margin: 0") when the rule was written that way or the user typed the
// value into the all-sides field. The shorthand is then kept in the record as a declaration of its
// own, in the place of the four edges, which stay empty.

// "margin", "padding", "border-width"; empty for the border style and colour sets.
QString BoxShorthandName(EdgeSetId set);

// The value all four sides share: the kept shorthand's, or the four equal edges'; nothing when the
// sides differ or are empty.
std::optional<QString> AllSidesValue(const StyleValues &values, EdgeSetId set);

// The value of one side, from the edges or from the kept shorthand.
QString SideValue(const StyleValues &values, EdgeSetId set, Edge edge);

// The user typed value into the all-sides field: the four edges are emptied and the shorthand is
// kept with that value (an empty value takes it out).
void SetAllSides(StyleValues &values, EdgeSetId set, const QString &value);

// The user typed into one side: a kept shorthand is spread over the four edges first (by the CSS
// rule for one to four values), then the side is set.
void SetSide(StyleValues &values, EdgeSetId set, Edge edge, const QString &value);

// After `definition` was read into the record: each box whose last declaration in it was its
// shorthand and whose four sides came out equal is kept as that shorthand.
void KeepWrittenShorthands(StyleValues &values, const QString &definition);

} // namespace corvanel
