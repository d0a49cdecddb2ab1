#include "deskclock/timelabel.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QResizeEvent>
#include <QTextLayout>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace deskclock {

namespace {
// Text is placed in 64ths of a pixel; a character looks the same at every place with the
// same fraction.
constexpr int fractionSteps = 64;
} // namespace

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
    const QFontMetrics metrics(font());
    setFixedSize(metrics.horizontalAdvance(text()), metrics.height());
}

void TimeLabel::showTime(const QString &text)
{
    const QString before = this->text();
    if (text == before)
        return;
    // A text of the same width is drawn from cells, each made once: a tick then shapes no
    // text and blends no glyph, it only copies the changed characters' pixels.
    QList<qreal> positions;
    if (text.size() == before.size() && isVisible())
        positions = cellPositions(text);
    if (positions.isEmpty()) {
        m_fromCells.clear();
        setText(text);
        sizeToText();
        return;
    }
    qsizetype same = 0;
    while (text.at(same) == before.at(same))
        ++same;
    // The label asks to repaint its whole box for a new text; the changed cells are painted
    // instead, and at once, so that the tick needs no further turn of the event loop.
    setAttribute(Qt::WA_UpdatesDisabled, true);
    setText(text);
    setAttribute(Qt::WA_UpdatesDisabled, false);
    m_fromCells = text;
    m_positions = std::move(positions);
    const int from = int(std::floor(m_positions.at(same)));
    repaint(QRect(from, 0, width() - from, height()));
}

void TimeLabel::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QString shown = text();
    // The cells cover every column from the first changed character to the label's edge.
    // They are made for a screen of one device pixel to a pixel.
    if (shown == m_fromCells && painter.device()->devicePixelRatio() == 1) {
        bool leftColumnTaken = false;
        for (qsizetype i = 0; i < shown.size(); ++i) {
            const Cell &cell = cellFor(shown.at(i), m_positions.at(i));
            // A column shared with the character before keeps that character's ink.
            QRect part = cell.image.rect().adjusted(leftColumnTaken ? 1 : 0, 0, 0, 0);
            const QPoint place(int(std::floor(m_positions.at(i))) + part.left(), 0);
            if (event->rect().intersects(QRect(place, part.size())))
                painter.drawImage(place, cell.image, part);
            leftColumnTaken = cell.inkedRight;
        }
        return;
    }
    // The text as one run placed where a centred label line stands. A label lays its text
    // out as a paragraph first, and that asks the font for the last glyph's outline
    // metrics, which throws the glyph's rendered image out of the font's cache.
    painter.fillRect(event->rect(), palette().brush(backgroundRole()));
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    painter.drawText(textOrigin(QFontMetricsF(font()).horizontalAdvance(shown)), shown);
}

QPointF TimeLabel::textOrigin(qreal advance) const
{
    const QFontMetricsF metrics(font());
    const QRectF box = contentsRect();
    return QPointF(box.x() + (box.width() - advance) / 2,
                   box.y() + (box.height() - metrics.height()) / 2 + metrics.ascent());
}

QList<qreal> TimeLabel::cellPositions(const QString &text)
{
    if (contentsRect() != rect())
        return {};
    QList<qreal> positions;
    positions.reserve(text.size() + 1);
    qreal advance = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isSurrogate() || (i > 0 && pairIsKerned(text.at(i - 1), text.at(i))))
            return {};
        positions.append(advance);
        advance += advanceOf(text.at(i));
    }
    positions.append(advance);
    // A text whose width changes needs the label resized.
    if (qRound(advance) != width())
        return {};
    const qreal origin = (width() - advance) / 2;
    bool leftColumnTaken = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        positions[i] += origin;
        const Cell &cell = cellFor(text.at(i), positions.at(i));
        if (!cell.usable || (leftColumnTaken && cell.inkedLeft))
            return {};
        leftColumnTaken = cell.inkedRight;
    }
    positions.last() += origin;
    return positions;
}

const TimeLabel::Cell &TimeLabel::cellFor(QChar character, qreal x)
{
    const qreal fraction = x - std::floor(x);
    const quint32 key = quint32(character.unicode()) << 8 | quint32(qRound(fraction * fractionSteps));
    const auto found = m_cells.constFind(key);
    if (found != m_cells.constEnd())
        return *found;

    // Drawn with room on both sides, to see whether any ink leaves the columns its advance
    // touches. The first and last of them may be shared with a neighbour; a pair that both
    // put ink into their shared column is drawn as a whole text.
    const qreal advance = advanceOf(character);
    const int columns = int(std::ceil(fraction + advance));
    const bool sharesLeft = fraction > 0;
    const bool sharesRight = fraction + advance != columns;
    const int room = height();
    const QRgb background = palette().color(backgroundRole()).rgb();
    QImage drawn(columns + 2 * room, height(), QImage::Format_RGB32);
    drawn.fill(background);
    {
        QPainter painter(&drawn);
        painter.setFont(font());
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
        painter.drawText(QPointF(room + fraction, textOrigin(advance).y()), QString(character));
    }
    Cell cell;
    cell.usable = true;
    for (int y = 0; y < drawn.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(drawn.constScanLine(y));
        for (int column = 0; column < drawn.width(); ++column) {
            if (line[column] == background)
                continue;
            cell.usable = cell.usable && column >= room && column < room + columns;
            cell.inkedLeft = cell.inkedLeft || (sharesLeft && column == room);
            cell.inkedRight = cell.inkedRight || (sharesRight && column == room + columns - 1);
        }
    }
    if (cell.usable)
        cell.image = drawn.copy(room, 0, columns, height());
    return *m_cells.insert(key, cell);
}

qreal TimeLabel::advanceOf(QChar character)
{
    const auto found = m_advances.constFind(character.unicode());
    if (found != m_advances.constEnd())
        return *found;
    return *m_advances.insert(character.unicode(), QFontMetricsF(font()).horizontalAdvance(character));
}

bool TimeLabel::pairIsKerned(QChar left, QChar right)
{
    // Cells stand side by side at their own advances; a pair that the font moves closer
    // or further apart is drawn as a whole text.
    const quint32 key = quint32(left.unicode()) << 16 | right.unicode();
    auto found = m_kernedPairs.constFind(key);
    if (found == m_kernedPairs.constEnd()) {
        learnPairs(left, right);
        found = m_kernedPairs.constFind(key);
    }
    return *found;
}

void TimeLabel::learnPairs(QChar left, QChar right)
{
    // Every pair of the characters met so far, the digits among them, is measured at once:
    // one layout of a text that holds each pair, instead of one layout a second while a
    // clock shows pairs it has not shown before.
    if (m_alphabet.isEmpty())
        m_alphabet = QStringLiteral("0123456789");
    for (const QChar character : {left, right}) {
        if (!m_alphabet.contains(character))
            m_alphabet += character;
    }
    QString pairs;
    pairs.reserve(2 * m_alphabet.size() * m_alphabet.size());
    for (const QChar first : std::as_const(m_alphabet)) {
        for (const QChar second : std::as_const(m_alphabet))
            pairs.append(first).append(second);
    }
    QTextLayout layout(pairs, font());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QList<qreal> starts;
    for (const QGlyphRun &run : layout.glyphRuns()) {
        for (const QPointF &position : run.positions())
            starts.append(position.x());
    }
    std::sort(starts.begin(), starts.end());
    // A glyph for more than one character (a ligature) leaves the pairs unmeasured: they
    // count as kerned.
    const bool measured = starts.size() == pairs.size();
    for (qsizetype i = 0; i + 1 < pairs.size(); i += 2) {
        const quint32 key = quint32(pairs.at(i).unicode()) << 16 | pairs.at(i + 1).unicode();
        m_kernedPairs.insert(key, !measured || starts.at(i + 1) - starts.at(i) != advanceOf(pairs.at(i)));
    }
}

void TimeLabel::forgetCells()
{
    m_cells.clear();
    m_fromCells.clear();
}

void TimeLabel::changeEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::FontChange:
        m_advances.clear();
        m_kernedPairs.clear();
        m_alphabet.clear();
        forgetCells();
        break;
    case QEvent::PaletteChange:
    case QEvent::EnabledChange:
    case QEvent::StyleChange:
        forgetCells();
        break;
    default:
        break;
    }
    QLabel::changeEvent(event);
}

void TimeLabel::resizeEvent(QResizeEvent *event)
{
    // Cells are as high as the label; a text of another width only stands elsewhere.
    if (event->size().height() != event->oldSize().height())
        forgetCells();
    else
        m_fromCells.clear();
    QLabel::resizeEvent(event);
}

} // namespace deskclock
