#pragma once

#include <QColor>
#include <QtGlobal>

namespace corvanel {

// A stretch of text to colour: start and length are 0-based offsets into a text whose line breaks
// are CR LF.
struct ColourRun {
    qsizetype start = 0;
    qsizetype length = 0;
    QColor colour;
};

} // namespace corvanel
