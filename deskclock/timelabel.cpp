#include "deskclock/timelabel.h"

#include "kit/textfit.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace deskclock {

TimeLabel::TimeLabel(QWidget *parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignCenter);
    // It paints every pixel of its box, so nothing is painted under it first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TimeLabel::sizeToText()
{
    // A fixed size also tells the window that a new text needs no new layout: a label of
    // changing size asks its window for one at every text.
    setFixedSize(kit::autoSizeOf(this));
}

void TimeLabel::showTime(const QString &text)
{
    const QString before = this->text();
    if (text == before)
        return;
    // Shaping a text is a good part of what a tick costs: it is done once here for the
    // width, and once more to draw.
    const QFontMetricsF metrics(font());
    const qreal advance = advanceOf(text);
    if (text.size() != before.size() || qRound(advance) != width() || !isVisible()) {
        setText(text);
        sizeToText();
        return;
    }
    qsizetype same = 0;
    qreal prefix = 0;
    while (text.at(same) == before.at(same))
        prefix += metrics.horizontalAdvance(text.at(same++));
    // The label asks to repaint its whole box for a new text; the changed part is painted
    // below instead, at once, so that the tick needs no further turn of the event loop. The
    // characters before it are the same glyphs at the same places, so their pixels stay. A
    // glyph may reach into its neighbour's place, and kerning may move it, so the part starts
    // well before the first changed character.
    setAttribute(Qt::WA_UpdatesDisabled, true);
    setText(text);
    setAttribute(Qt::WA_UpdatesDisabled, false);
    const int from = std::max(0, int(prefix - metrics.height() / 3));
    repaint(QRect(from, 0, width() - from, height()));
}

void TimeLabel::paintEvent(QPaintEvent *event)
{
    // The text as one run placed where a centred label line stands. A label lays its text
    // out as a paragraph first, and that asks the font for the last glyph's outline
    // metrics, which throws the glyph's rendered image out of the font's cache: it was
    // drawn anew at every tick.
    QPainter painter(this);
    const QFontMetricsF metrics(font());
    const QRectF box = contentsRect();
    const QString shown = text();
    const QPointF origin(box.x() + (box.width() - advanceOf(shown)) / 2,
                         box.y() + (box.height() - metrics.height()) / 2 + metrics.ascent());
    painter.fillRect(event->rect(), palette().brush(backgroundRole()));
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    painter.drawText(origin, shown);
}

void TimeLabel::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        m_measured.clear();
    QLabel::changeEvent(event);
}

qreal TimeLabel::advanceOf(const QString &text)
{
    if (text != m_measured) {
        m_measured = text;
        m_advance = QFontMetricsF(font()).horizontalAdvance(text);
    }
    return m_advance;
}

} // namespace deskclock
