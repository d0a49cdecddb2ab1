#include "tikot/icon.h"

#include <QPainter>
#include <QPainterPath>

namespace tikot {

void paintIcon(QPainter &painter)
{
    // The emblem is drawn in the pixels of the size asked for rather than on the grid: its
    // rim and curves are stroked in those pixels, which keeps every packaged size as it was.
    const qreal size = 32 * painter.transform().m11();
    painter.resetTransform();
    const qreal margin = size / 16.0;
    const QRectF disc(margin, margin, size - 2 * margin, size - 2 * margin);
    const qreal r = disc.width() / 2;
    const QPointF c = disc.center();

    // The black half: the left semicircle, bulging into the right half at the bottom
    // and giving way to the white half at the top.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    painter.drawEllipse(disc);
    QPainterPath black;
    black.moveTo(c.x(), c.y() - r);
    black.arcTo(disc, 90, 180);
    black.arcTo(QRectF(c.x() - r / 2, c.y(), r, r), 270, 180);
    black.arcTo(QRectF(c.x() - r / 2, c.y() - r, r, r), 270, -180);
    black.closeSubpath();
    painter.setBrush(Qt::black);
    painter.drawPath(black);

    // The eyes: a white one in the black lobe, the red mark in the white lobe.
    const qreal eye = r / 4;
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(c.x(), c.y() + r / 2), eye, eye);
    painter.setBrush(QColor(220, 0, 0));
    painter.drawEllipse(QPointF(c.x(), c.y() - r / 2), eye, eye);

    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, std::max<qreal>(1.0, size / 32.0)));
    painter.drawEllipse(disc);
}

} // namespace tikot
