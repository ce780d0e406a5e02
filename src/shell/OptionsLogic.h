#pragma once

#include <QString>

namespace corvanel {

// The rules of the options dialog that do not need its controls.
namespace OptionsLogic {

// The text an extension box gets when it loses the focus: its first item when it is empty; the
// trimmed text behind a "." when the trimmed text does not begin with one; otherwise the text as it
// stands, untrimmed.
QString NormaliseExtension(const QString &text, const QString &firstItem);

// The layout number of the "CSS file format style" setting as the dialog marks it: the numeric value
// of the text ("01" is 1), or 1 for a value that names no layout.
int LayoutNumber(const QString &setting);

} // namespace OptionsLogic

} // namespace corvanel
