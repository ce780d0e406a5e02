#pragma once

#include "styledef/StyleValues.h"

#include <QString>

namespace corvanel {

// Writes a StyleValues record as definition text in a layout (1, 2, 3; any other number gives the
// bare body). Empty when nothing is written. Normalises the background image, the border style and
// border colour edge sets and, for the clip shape "rect", the empty clip edges in place.
QString ComposeDefinition(StyleValues &values, int layout);

// Reduces an edge set to the shortest top/right/bottom/left list that CSS reads back as the same
// edges, putting filler where a position must be present but holds nothing.
void CompactEdges(EdgeSet &edges, const QString &filler);

} // namespace corvanel
