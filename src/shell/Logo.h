#pragma once

#include <QPixmap>

namespace corvanel {

// Corvanel's logo, drawn at the given size in pixels: a pair of braces on a blue tile.
QPixmap CorvanelLogo(int size);

} // namespace corvanel
