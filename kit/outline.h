#pragma once

#include <QPoint>
#include <QWidget>

namespace kit {

// A line segment or a rectangle outline of a layout, drawn in the system's window-text colour.
// Both are decoration without input, so they let the mouse through to what lies below.
class Outline : public QWidget
{
public:
    Outline(QWidget *parent, bool rectangle, int lineWidth);

    // A line's end points relative to the parent, in pixels.
    void setSegment(QPoint from, QPoint to);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_rectangle;
    int m_lineWidth;
    QPoint m_from;
    QPoint m_to;
};

} // namespace kit
