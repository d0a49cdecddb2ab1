#include "logoswap/icon.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace logoswap {

void paintIcon(QPainter &p)
{
    const QPen outline(Qt::black, 1.0);

    // Stand and foot of the monitor.
    p.setPen(outline);
    p.setBrush(QColor(128, 128, 128));
    p.drawRect(QRectF(13.5, 22.5, 5, 4));
    p.setBrush(QColor(192, 192, 192));
    p.drawRoundedRect(QRectF(8.5, 26.5, 15, 3), 1, 1);

    // The case.
    p.drawRoundedRect(QRectF(2.5, 2.5, 27, 21), 2, 2);

    // The screen: a sky from deep to light blue, a sun and a white cloud.
    const QRectF screen(5, 5, 22, 16);
    QLinearGradient skyGradient(screen.topLeft(), screen.bottomLeft());
    skyGradient.setColorAt(0, QColor(30, 90, 200));
    skyGradient.setColorAt(1, QColor(140, 200, 250));
    p.setPen(QPen(QColor(64, 64, 64), 1.0));
    p.setBrush(skyGradient);
    p.drawRect(screen.adjusted(-0.5, -0.5, 0.5, 0.5));

    p.save();
    p.setClipRect(screen);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 230, 60));
    p.drawEllipse(QPointF(21.5, 9.5), 3, 3);
    p.setBrush(Qt::white);
    QPainterPath cloud;
    cloud.setFillRule(Qt::WindingFill);
    cloud.addEllipse(QPointF(10, 15), 3.2, 2.4);
    cloud.addEllipse(QPointF(13, 13.5), 3.2, 3.0);
    cloud.addEllipse(QPointF(16.3, 15), 3.0, 2.4);
    cloud.addRect(QRectF(10, 15, 6.3, 2.4));
    p.drawPath(cloud);
    p.restore();

    // Two green arrows chasing each other round a circle: one picture swapped for another.
    const QPointF centre(24.5, 23.5);
    const qreal radius = 5.2;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 230));
    p.drawEllipse(centre, radius + 2.6, radius + 2.6);
    const QColor green(0, 140, 40);
    for (int half = 0; half < 2; ++half) {
        const qreal start = 200.0 + 180.0 * half; // degrees, counter-clockwise from 3 o'clock
        QPainterPath arc;
        arc.arcMoveTo(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), start);
        arc.arcTo(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), start, 120);
        p.setPen(QPen(green, 2.0, Qt::SolidLine, Qt::FlatCap));
        p.setBrush(Qt::NoBrush);
        p.drawPath(arc);

        // Arrow head at the arc's end, pointing along the direction of travel.
        const QPointF tip = arc.currentPosition();
        const qreal angle = qDegreesToRadians(start + 120);
        const QPointF along(-std::sin(angle), -std::cos(angle)); // counter-clockwise tangent (y down)
        const QPointF across(std::cos(angle), -std::sin(angle));
        QPolygonF head;
        head << tip + along * 3.0 << tip + across * 2.6 << tip - across * 2.6;
        p.setPen(Qt::NoPen);
        p.setBrush(green);
        p.drawPolygon(head);
    }
}

} // namespace logoswap
