#pragma once

#include <QString>
#include <QStringList>

namespace corvanel {

// Turns Corvanel's file chooser filter "description|pattern|description|pattern..." into the file
// dialog's name filters, one "description (pattern pattern)" entry per pair, in order:
// - patterns separated by ";" become separated by spaces, and "*.*" becomes "*" (every file);
// - a pattern list at the end of the description, "HTML Files (*.html;*.htm)", is replaced by the
//   pair's own patterns, so that the dialog reads them;
// - a pair without patterns matches every file; an empty filter gives no entries.
QStringList FileDialogNameFilters(const QString &filter);

} // namespace corvanel
