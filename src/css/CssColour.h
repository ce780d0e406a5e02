#pragma once

#include <QColor>
#include <QString>

#include <optional>

namespace corvanel {

// The colour a CSS colour value stands for: a named colour (the CSS names, any case, and
// transparent), #rgb, #rgba, #rrggbb, #rrggbbaa, rgb() and rgba(), hsl() and hsla() (with commas
// or spaces, percentages, "/ alpha" and angle units). Nothing for anything else, such as
// currentcolor, var() or a colour it cannot read.
std::optional<QColor> CssColour(const QString &value);

} // namespace corvanel
