#include "platform/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace corvanel {

namespace {

constexpr qreal FallbackDpi = 96.0;

int roundToInt(qreal value)
{
    return static_cast<int>(std::lround(value));
}

} // namespace

int TwipsToPixels(int twips, qreal dpi)
{
    return roundToInt(twips * dpi / TwipsPerInch);
}

int PixelsToTwips(int pixels, qreal dpi)
{
    return roundToInt(pixels * TwipsPerInch / dpi);
}

qreal ScreenDpiX()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen && screen->logicalDotsPerInchX() > 0 ? screen->logicalDotsPerInchX() : FallbackDpi;
}

qreal ScreenDpiY()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen && screen->logicalDotsPerInchY() > 0 ? screen->logicalDotsPerInchY() : FallbackDpi;
}

int TwipsToPixelsX(int twips)
{
    return TwipsToPixels(twips, ScreenDpiX());
}
int TwipsToPixelsY(int twips)
{
    return TwipsToPixels(twips, ScreenDpiY());
}
int PixelsToTwipsX(int pixels)
{
    return PixelsToTwips(pixels, ScreenDpiX());
}
int PixelsToTwipsY(int pixels)
{
    return PixelsToTwips(pixels, ScreenDpiY());
}

void ResizeInTwips(QWidget *widget, int widthTwips, int heightTwips)
{
    if (!widget)
        return;
    QSize frame(0, 0);
    if (widget->isWindow())
        frame = widget->frameGeometry().size() - widget->size();
    widget->resize(qMax(0, TwipsToPixelsX(widthTwips) - frame.width()),
                   qMax(0, TwipsToPixelsY(heightTwips) - frame.height()));
}

} // namespace corvanel
