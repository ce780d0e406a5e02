#pragma once

#include <QtGlobal>

class QWidget;

namespace corvanel {

// Window sizes and places are given in twips: 1440 to the inch, so 15 to the pixel at 96 dpi.
constexpr int TwipsPerInch = 1440;

// Conversions at a given logical dots-per-inch, rounded to the nearest whole unit.
int TwipsToPixels(int twips, qreal dpi);
int PixelsToTwips(int pixels, qreal dpi);

// The primary screen's logical dots per inch across and down (96 when there is no screen).
qreal ScreenDpiX();
qreal ScreenDpiY();

// Conversions at the screen's logical DPI: X for widths and lefts, Y for heights and tops.
int TwipsToPixelsX(int twips);
int TwipsToPixelsY(int twips);
int PixelsToTwipsX(int pixels);
int PixelsToTwipsY(int pixels);

// Resizes a widget to a size given in twips. For a window whose frame is known (it has been shown)
// the size is its outer size, frame included; otherwise it is the inner size.
void ResizeInTwips(QWidget *widget, int widthTwips, int heightTwips);

} // namespace corvanel
