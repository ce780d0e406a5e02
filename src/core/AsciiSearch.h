#pragma once

#include <QLatin1String>
#include <QStringView>

namespace corvanel {

// Searches a text for an upper-case ASCII mark ("<STYLE", "</HEAD>") the way a search in
// UpperSameLength(text) finds it, without making the upper-cased copy: a character matches a
// letter of the mark when upper-casing it on its own gives that letter (so "s" and the long s
// "\u017F" both match "S", and the dotless "\u0131" matches "I"). Positions are 0-based; -1 when
// the mark does not stand at or after from. The mark must be ASCII with no lower-case letter.
qsizetype IndexOfUpperMark(QStringView text, QLatin1String mark, qsizetype from = 0);

} // namespace corvanel
