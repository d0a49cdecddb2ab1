#pragma once

#include <QProgressBar>

namespace deskclock {

// A bar gauge that takes its maximum and position as the disk figures themselves, which
// may exceed the toolkit's int range. As on the classic control, the position is kept
// within the range in force when it is set, so the maximum has to be set first.
class BarGauge : public QProgressBar
{
    Q_OBJECT

public:
    explicit BarGauge(QWidget *parent = nullptr);

    void setMaximumFigure(quint64 figure);
    void setPositionFigure(quint64 figure);
    quint64 maximumFigure() const { return m_maximum; }
    quint64 positionFigure() const { return m_position; }

private:
    void showFigures();

    quint64 m_maximum = 100;
    quint64 m_position = 0;
};

} // namespace deskclock
