#include "shell/WindowArrangements.h"

#include <algorithm>

namespace corvanel {

namespace {

// Splits `length` into `count` parts that differ by at most one; the first parts get the remainder.
std::vector<int> split(int length, int count)
{
    std::vector<int> parts;
    const int base = length / count;
    const int extra = length % count;
    for (int i = 0; i < count; ++i)
        parts.push_back(base + (i < extra ? 1 : 0));
    return parts;
}

} // namespace

std::vector<QRect> WindowArrangements::TileHorizontal(const QRect &area, int count)
{
    std::vector<QRect> out;
    if (count <= 0)
        return out;
    int y = area.top();
    for (int h : split(std::max(area.height(), count), count)) {
        out.emplace_back(area.left(), y, area.width(), h);
        y += h;
    }
    return out;
}

std::vector<QRect> WindowArrangements::TileVertical(const QRect &area, int count)
{
    std::vector<QRect> out;
    if (count <= 0)
        return out;
    int x = area.left();
    for (int w : split(std::max(area.width(), count), count)) {
        out.emplace_back(x, area.top(), w, area.height());
        x += w;
    }
    return out;
}

std::vector<QRect> WindowArrangements::ArrangeIcons(const QRect &area, const QSize &iconSize, int count)
{
    std::vector<QRect> out;
    if (count <= 0 || iconSize.isEmpty())
        return out;
    const int perRow = std::max(1, area.width() / iconSize.width());
    for (int i = 0; i < count; ++i) {
        const int row = i / perRow;
        const int column = i % perRow;
        const int x = area.left() + column * iconSize.width();
        const int y = area.bottom() + 1 - (row + 1) * iconSize.height();
        out.emplace_back(QPoint(x, y), iconSize);
    }
    return out;
}

} // namespace corvanel
