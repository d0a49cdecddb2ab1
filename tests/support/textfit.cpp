/*
 * Measures whether a label's text fits and describes the first overflow found. Wrapped or rich
 * text is judged by the label's own size hints; a plain single line by font metrics, first its
 * advance width, then the vertical reach of its ink.
 */
#include "tests/support/textfit.h"

#include <QFontMetrics>
#include <QLabel>
#include <QTextDocument>

namespace support {

QString textOverflow(const QLabel &label)
{
    const QString text = label.text();
    const int margin = label.margin();
    const QRect box = label.contentsRect().adjusted(margin, margin, -margin, -margin);
    const bool rich = label.textFormat() == Qt::RichText
        || (label.textFormat() == Qt::AutoText && Qt::mightBeRichText(text));

    if (label.wordWrap() || rich) {
        // Several lines, or marked-up text: the label's own measure of what it needs.
        const int needed = label.wordWrap() ? label.heightForWidth(label.width()) : label.sizeHint().height();
        if (needed > label.height())
            return QStringLiteral("needs %1 px of height, has %2").arg(needed).arg(label.height());
        if (!label.wordWrap() && label.sizeHint().width() > label.width())
            return QStringLiteral("needs %1 px of width, has %2").arg(label.sizeHint().width()).arg(label.width());
        return {};
    }

    const QFontMetrics metrics(label.font());
    const int width = metrics.horizontalAdvance(text);
    if (width > box.width())
        return QStringLiteral("needs %1 px of width, has %2").arg(width).arg(box.width());

    // One line, placed as the label places it; its ink must lie inside the box.
    const Qt::Alignment vertical = label.alignment() & Qt::AlignVertical_Mask;
    int lineTop = box.top();
    // bottom() is the last row inside the box, hence the + 1: rows 0 to 19 and a 16 px line give a
    // top of 4.
    if (vertical & Qt::AlignBottom)
        lineTop = box.bottom() + 1 - metrics.height();
    else if (vertical & Qt::AlignVCenter)
        lineTop = box.top() + (box.height() - metrics.height()) / 2;
    const int baseline = lineTop + metrics.ascent();
    // The tight rectangle is relative to the baseline, with negative rows above it, so it is
    // shifted into label coordinates.
    const QRect ink = metrics.tightBoundingRect(text).translated(0, baseline);
    // The label clips at its own edges.
    if (ink.top() < 0)
        return QStringLiteral("ink reaches %1 px above the box").arg(-ink.top());
    // In a 20 px label the last row is 19, so ink on row 20 is reported as 1 px below.
    if (ink.bottom() >= label.height())
        return QStringLiteral("ink reaches %1 px below the box").arg(ink.bottom() - label.height() + 1);
    return {};
}

} // namespace support
