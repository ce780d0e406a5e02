#include "shell/Logo.h"

#include <QPainter>
#include <QSvgRenderer>

namespace corvanel {

QPixmap CorvanelLogo(int size)
{
    size = qMax(1, size);
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(QStringLiteral(":/icons/corvanel.svg"));
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, size, size));
    return pixmap;
}

QIcon CorvanelIcon()
{
    QIcon icon;
    for (int size : { 16, 22, 24, 32, 48, 64, 128, 256 })
        icon.addPixmap(CorvanelLogo(size));
    return icon;
}

} // namespace corvanel
