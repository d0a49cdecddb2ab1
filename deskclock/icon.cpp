#include "deskclock/icon.h"

#include <QPainter>
#include <QPainterPath>

namespace deskclock {

namespace {

// Colours of the classic 16-colour palette.
const QColor white(255, 255, 255);
const QColor blue(0, 0, 255);
const QColor grey(128, 128, 128);
const QColor black(0, 0, 0);

// The balloon in a 32 × 32 design grid: a circle with a short tail leaning to the lower left.
QPainterPath balloonPath()
{
    QPainterPath circle;
    circle.addEllipse(QPointF(15.0, 13.5), 12.0, 11.5);
    QPainterPath tail;
    tail.moveTo(8.5, 21.0);
    tail.lineTo(6.0, 29.0);
    tail.lineTo(15.0, 24.0);
    tail.closeSubpath();
    return circle.united(tail).simplified();
}

} // namespace

void paintIcon(QPainter &painter)
{
    const QPainterPath balloon = balloonPath();

    // Shadow to the lower right.
    painter.setPen(Qt::NoPen);
    painter.setBrush(grey);
    painter.drawPath(balloon.translated(2.0, 2.0));

    // Body with a black outline, and a grey inner edge along the lower right that gives it
    // the raised look of the other desktop icons.
    painter.setBrush(white);
    painter.setPen(QPen(black, 1.0));
    painter.drawPath(balloon);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(grey, 1.0, Qt::SolidLine, Qt::RoundCap));
    painter.drawArc(QRectF(4.0, 3.0, 22.0, 21.0), -80 * 16, 120 * 16);

    // The lower-case "i": a dot, and a stem with a foot.
    painter.setPen(Qt::NoPen);
    painter.setBrush(blue);
    painter.drawEllipse(QPointF(15.0, 7.5), 2.0, 2.0);
    QPainterPath stem;
    stem.moveTo(12.0, 11.0);
    stem.lineTo(16.8, 11.0);
    stem.lineTo(16.8, 19.0);
    stem.lineTo(18.5, 19.0);
    stem.lineTo(18.5, 21.0);
    stem.lineTo(11.5, 21.0);
    stem.lineTo(11.5, 19.0);
    stem.lineTo(13.2, 19.0);
    stem.lineTo(13.2, 13.0);
    stem.lineTo(12.0, 13.0);
    stem.closeSubpath();
    painter.drawPath(stem);
}

} // namespace deskclock
