#pragma once

#include "html/StyleSheetEntry.h"

namespace corvanel {

class colSettings;

// The loader of the style sheets a page links to, reading each as the style sheet window reads it:
// a file named as a style sheet (or holding a STYLE block) is read as CSS without a question, and
// another is asked about once per file in a session, the question naming the file. Text the reader
// cannot cut into rules gives no entry. A read failure is shown as "Error # " and the number.
StyleSheetLoader LinkedStyleSheetLoader(colSettings *settings);

} // namespace corvanel
