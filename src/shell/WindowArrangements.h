#pragma once

#include <QRect>
#include <QSize>
#include <vector>

namespace corvanel {

// Places for the document windows of the Window menu's arrangements, inside the host's document
// area. Each gives one rectangle per window, in the order given.
namespace WindowArrangements {

// One above the other, each the full width; the heights share the area (the first windows take the
// pixels left over).
std::vector<QRect> TileHorizontal(const QRect &area, int count);
// Side by side, each the full height.
std::vector<QRect> TileVertical(const QRect &area, int count);
// Minimised windows lined up from the bottom left corner, left to right, rows going upwards.
std::vector<QRect> ArrangeIcons(const QRect &area, const QSize &iconSize, int count);

} // namespace WindowArrangements

} // namespace corvanel
