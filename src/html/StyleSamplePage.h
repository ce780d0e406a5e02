#pragma once

#include <QString>

namespace corvanel {

// The page the entry editor's sample is drawn from when the browser engine draws it: a heading and a
// paragraph, each carrying the declarations ("color: red; border: 1px solid") in its style
// attribute, so that every property shows as a browser draws it. The declarations reach the page
// only escaped: they cannot leave the attribute.
QString StyleSamplePage(const QString &declarations);

} // namespace corvanel
