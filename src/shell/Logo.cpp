#include "shell/Logo.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace corvanel {

QPixmap CorvanelLogo(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);

    const QRectF tile(size * 0.04, size * 0.04, size * 0.92, size * 0.92);
    QLinearGradient gradient(tile.topLeft(), tile.bottomRight());
    gradient.setColorAt(0.0, QColor(40, 90, 200));
    gradient.setColorAt(1.0, QColor(10, 30, 110));
    QPainterPath path;
    path.addRoundedRect(tile, size * 0.16, size * 0.16);
    painter.fillPath(path, gradient);

    QFont font(QStringLiteral("DejaVu Sans Mono"));
    font.setStyleHint(QFont::Monospace);
    font.setBold(true);
    font.setPixelSize(qMax(1, int(size * 0.5)));
    painter.setFont(font);
    painter.setPen(QColor(255, 255, 255));
    painter.drawText(tile.adjusted(0, -size * 0.04, 0, 0), Qt::AlignCenter, QStringLiteral("{ }"));

    // A small swatch strip under the braces: the colours a style sheet gives a page.
    const QColor swatches[] = { QColor(230, 80, 60), QColor(250, 200, 60), QColor(90, 200, 120) };
    const qreal w = tile.width() * 0.18;
    const qreal h = size * 0.07;
    qreal x = tile.center().x() - 1.5 * w - size * 0.02;
    const qreal y = tile.bottom() - size * 0.17;
    for (const QColor &c : swatches) {
        painter.fillRect(QRectF(x, y, w, h), c);
        x += w + size * 0.02;
    }
    return pixmap;
}

} // namespace corvanel
