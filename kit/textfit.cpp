#include "kit/textfit.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>

#include <QVariant>

#include <algorithm>
#include <cmath>
#include <limits>

namespace kit {

namespace {

// Sizes a label to what it needs to show its whole text, keeping its top left corner (a
// word-wrapping label keeps its width and takes the height of its lines). Where the text
// would pass `right`, the font is narrowed a little instead of the text being cut off.
void fitToText(QLabel *label, int right = std::numeric_limits<int>::max())
{
    if (label->wordWrap()) {
        label->resize(label->width(), label->heightForWidth(label->width()));
        return;
    }
    constexpr int minimumStretch = 85; // narrower than this reads as a different face
    const qint64 room = qint64(right) - label->x();
    const int natural = label->sizeHint().width();
    if (natural > room && natural > 0) {
        // Start from the proportional stretch, then step while glyph rounding still
        // overflows: every stretch tried loads a font of its own, which costs start-up.
        QFont font = label->font();
        int stretch = std::max<int>(minimumStretch, int(room * 100 / natural));
        for (;;) {
            font.setStretch(stretch);
            label->setFont(font);
            if (stretch <= minimumStretch || label->sizeHint().width() <= room)
                break;
            --stretch;
        }
    }
    label->resize(label->sizeHint());
}

// Where a label's text must end: inside a group box's 2-pixel frame with a gap, else the
// parent's edge.
int innerRight(const QWidget *parent)
{
    return parent->width() - (qobject_cast<const QGroupBox *>(parent) ? 3 : 0);
}

} // namespace

QRect widenedForText(const QRect &box, Qt::Alignment align, int needed)
{
    const int extra = needed - box.width();
    if (extra <= 0)
        return box;
    int left = box.left();
    if (align & Qt::AlignRight)
        left -= extra;
    else if (align & Qt::AlignHCenter)
        left -= extra / 2;
    return {left, box.top(), needed, box.height()};
}

int widthForText(const QFont &font, const QString &text, Qt::Alignment align, int scaledSlack)
{
    const QFontMetricsF metrics(font);
    const qreal advance = metrics.horizontalAdvance(text);
    const QRectF ink = metrics.boundingRect(text);
    const qreal left = std::max(qreal(0), -ink.left());
    const qreal right = std::max(qreal(0), ink.right() - advance);
    qreal needed = advance;
    if (align & Qt::AlignRight)
        needed += left;
    else if (align & Qt::AlignHCenter)
        needed += 2 * std::max(left, right);
    else
        needed += right;
    return int(std::ceil(needed)) + 2 * scaledSlack;
}

namespace {
constexpr char laidOutProperty[] = "kitLaidOutBox";
} // namespace

void keepTextInside(QLabel *label)
{
    label->setProperty(laidOutProperty, label->geometry());
    refitText(label);
}

void refitText(QLabel *label)
{
    const QVariant laidOut = label->property(laidOutProperty);
    if (!laidOut.isValid())
        return;
    const bool oneLine = !label->wordWrap() && label->textFormat() == Qt::PlainText && label->pixmap().isNull()
        && !label->text().contains(u'\n');
    // A screen that scales the window draws glyphs from a font of its own size, whose ink can
    // pass the layout's measure by a screen pixel at either end.
    const int slack = qFuzzyCompare(label->devicePixelRatioF(), 1.0) ? 0 : 1;
    const int needed = oneLine ? widthForText(label->font(), label->text(), label->alignment(), slack) : 0;
    // Across only: a label moved up or down since (a scrolling roll) stays where it is.
    const QRect across = widenedForText(laidOut.toRect(), label->alignment(), needed);
    label->setGeometry(across.left(), label->y(), across.width(), label->height());
}

void fitText(QWidget *widget, Fit how, const std::vector<QWidget *> &siblings)
{
    auto *label = qobject_cast<QLabel *>(widget);
    switch (how) {
    case Fit::None:
        break;
    case Fit::Wrap:
        label->setWordWrap(true);
        break;
    case Fit::WrapHeight:
        label->setWordWrap(true);
        fitToText(label);
        break;
    case Fit::ToText:
        fitToText(label, innerRight(label->parentWidget()));
        break;
    case Fit::GrowToText: {
        const int wanted = widget->sizeHint().width();
        if (wanted <= widget->width())
            break;
        int room = widget->parentWidget()->width() - widget->x();
        for (const QWidget *other : siblings) {
            const bool besideIt = other->x() > widget->x() && other->parentWidget() == widget->parentWidget()
                && other->y() < widget->geometry().bottom() && other->geometry().bottom() > widget->y();
            if (besideIt)
                room = std::min(room, other->x() - widget->x() - 1);
        }
        widget->resize(std::min(wanted, room), widget->height());
        break;
    }
    }
}

void keepAccentsInside(QWidget *widget)
{
    auto *label = qobject_cast<QLabel *>(widget);
    if (!label || label->wordWrap() || label->textFormat() != Qt::PlainText || !(label->alignment() & Qt::AlignTop))
        return;
    const QFontMetrics metrics(label->font());
    const int overshoot = -(metrics.ascent() + metrics.tightBoundingRect(label->text()).top());
    if (overshoot > 0 && metrics.height() + overshoot <= label->height())
        label->setContentsMargins(0, overshoot, 0, 0);
}

QSize autoSizeOf(const QLabel *label)
{
    const QFontMetrics metrics(label->font());
    // A descender that reaches below the line ("j" in some faces) keeps the box open under it,
    // with room for a screen that scales the window and draws the glyph a little lower.
    const QString text = label->text();
    const int inkRows = text.isEmpty() ? 0 : metrics.ascent() + metrics.tightBoundingRect(text).bottom() + 1;
    return {metrics.horizontalAdvance(text), std::max(metrics.height(), inkRows + 2)};
}

void autoSize(QLabel *label)
{
    label->resize(autoSizeOf(label));
}

QFont largestFittingFont(QFont font, const QStringList &texts, int room, int smallestPixels)
{
    const auto widest = [&texts](const QFont &candidate) {
        const QFontMetrics metrics(candidate);
        int widestText = 0;
        for (const QString &text : texts)
            widestText = std::max(widestText, metrics.horizontalAdvance(text));
        return widestText;
    };
    while (widest(font) > room && font.pixelSize() > smallestPixels)
        font.setPixelSize(font.pixelSize() - 1);
    return font;
}

} // namespace kit
