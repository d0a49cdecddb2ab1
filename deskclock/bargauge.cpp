#include "deskclock/bargauge.h"

#include "deskclock/diskfigures.h"

#include <algorithm>

namespace deskclock {

BarGauge::BarGauge(QWidget *parent)
    : QProgressBar(parent)
{
    setTextVisible(false);
    showFigures();
}

void BarGauge::setMaximumFigure(quint64 figure)
{
    m_maximum = figure;
    m_position = std::min(m_position, m_maximum);
    showFigures();
}

void BarGauge::setPositionFigure(quint64 figure)
{
    m_position = std::min(figure, m_maximum);
    showFigures();
}

void BarGauge::showFigures()
{
    const GaugeSteps steps = gaugeSteps(m_maximum, m_position);
    // A range of 0 to 0 would make Qt draw a busy indicator that animates for ever; an
    // empty bar is what a gauge with nothing to show looks like.
    setRange(0, std::max(steps.maximum, 1));
    setValue(steps.position);
}

} // namespace deskclock
