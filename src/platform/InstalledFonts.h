#pragma once

#include <QStringList>

namespace corvanel {

// The family names of the fonts installed for the screen, as the font database lists them (private
// system families left out).
QStringList InstalledFonts();

} // namespace corvanel
