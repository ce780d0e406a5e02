#pragma once

#include <QIcon>
#include <QPixmap>

namespace corvanel {

// Corvanel's logo (the icon installed for the desktop, compiled in as ":/icons/corvanel.svg"), drawn
// at the given size in pixels.
QPixmap CorvanelLogo(int size);
// The logo as the windows' icon, at the sizes window managers and task bars ask for.
QIcon CorvanelIcon();

} // namespace corvanel
