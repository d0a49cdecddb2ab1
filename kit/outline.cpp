#include "kit/outline.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>

namespace kit {

Outline::Outline(QWidget *parent, bool rectangle, int lineWidth)
    : QWidget(parent)
    , m_rectangle(rectangle)
    , m_lineWidth(std::max(1, lineWidth))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Outline::setSegment(QPoint from, QPoint to)
{
    m_from = from;
    m_to = to;
    // The pen straddles the geometric line; keep room for it on every side.
    const int pad = m_lineWidth;
    setGeometry(QRect(from, to).normalized().adjusted(-pad, -pad, pad, pad));
}

void Outline::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QColor ink = palette().color(QPalette::WindowText);
    const int w = m_lineWidth;
    if (m_rectangle) {
        // The outline lies inside the shape's box, however wide it is.
        const QRect r = rect();
        painter.fillRect(QRect(r.left(), r.top(), r.width(), w), ink);
        painter.fillRect(QRect(r.left(), r.bottom() - w + 1, r.width(), w), ink);
        painter.fillRect(QRect(r.left(), r.top(), w, r.height()), ink);
        painter.fillRect(QRect(r.right() - w + 1, r.top(), w, r.height()), ink);
        return;
    }
    const QPoint offset = pos();
    const QPoint a = m_from - offset;
    const QPoint b = m_to - offset;
    // Lines run across or down. A 2-pixel line covers the pixel above and the one on it.
    const int lead = w / 2;
    if (a.y() == b.y())
        painter.fillRect(QRect(std::min(a.x(), b.x()), a.y() - lead, std::abs(b.x() - a.x()), w), ink);
    else
        painter.fillRect(QRect(a.x() - lead, std::min(a.y(), b.y()), w, std::abs(b.y() - a.y())), ink);
}

} // namespace kit
