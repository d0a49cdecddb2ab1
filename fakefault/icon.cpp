#include "fakefault/icon.h"

#include <QPainter>
#include <QPen>

namespace fakefault {

namespace {
// Colours of the standard 16-colour palette.
const QColor red(255, 0, 0);
const QColor darkRed(128, 0, 0);
const QColor grey(128, 128, 128);

} // namespace

void paintIcon(QPainter &painter)
{
    painter.setPen(Qt::NoPen);
    painter.setBrush(grey);
    // Goes first: the disc drawn over it leaves only the lower right edge showing.
    painter.drawEllipse(QRectF(3.5, 3.5, 27.5, 27.5));

    painter.setPen(QPen(darkRed, 1.5));
    painter.setBrush(red);
    painter.drawEllipse(QRectF(1.25, 1.25, 27.5, 27.5));

    QPen cross(Qt::white, 3.5, Qt::SolidLine, Qt::SquareCap);
    painter.setPen(cross);
    painter.drawLine(QPointF(10.0, 10.0), QPointF(20.0, 20.0));
    painter.drawLine(QPointF(20.0, 10.0), QPointF(10.0, 20.0));
}

} // namespace fakefault
