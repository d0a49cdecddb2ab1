/*
 * Paints two small logos in code, each call on a new pixmap with an opaque ground. Coordinates are
 * fixed pixels, so a change of pixmap size means changing them too.
 */
#include "tikot/pictures.h"

#include "kit/look.h"

#include <QPainter>
#include <QPixmap>

namespace tikot {

QPixmap operatorLogo()
{
    QPixmap pixmap(160, 38);
    pixmap.fill(QColor(255, 255, 0));
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor darkBlue(0, 0, 128);

    // The emblem: a handset ring, a dark blue circle with three waves.
    painter.setPen(QPen(darkBlue, 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QRectF(5, 5, 28, 28));
    // QPainter counts angles in sixteenths of a degree: from 30 to 150 degrees, an arch centred on
    // the top.
    for (int i = 0; i < 3; ++i)
        painter.drawArc(QRectF(11 + i * 4, 11 + i * 4, 16 - i * 8, 16 - i * 8), 30 * 16, 120 * 16);
    painter.setBrush(darkBlue);
    painter.drawEllipse(QPointF(19, 24), 2.5, 2.5);

    painter.setPen(darkBlue);
    painter.setFont(kit::layoutFontPx(QStringLiteral("MS Sans Serif"), 17, true));
    // Starts 5 pixels right of the ring's edge at 33 and reaches the pixmap's edge: 38 + 122 =
    // 160.
    painter.drawText(QRect(38, 0, 122, 38), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("SPT TELECOM"));
    return pixmap;
}

QPixmap distributorLogo()
{
    QPixmap pixmap(110, 35);
    pixmap.fill(QColor(0, 0, 128));
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 2));
    painter.setBrush(Qt::NoBrush);
    // A radius of half the height, 27 / 2, makes the ends full semicircles.
    painter.drawRoundedRect(QRectF(3, 4, 104, 27), 13.5, 13.5);
    painter.setPen(QColor(230, 0, 0));
    painter.setFont(kit::layoutFontPx(QStringLiteral("Verdana"), 15, true));
    painter.drawText(QRect(3, 4, 104, 27), Qt::AlignCenter, QStringLiteral("FIKCE"));
    return pixmap;
}

} // namespace tikot
