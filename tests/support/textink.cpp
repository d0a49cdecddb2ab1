#include "tests/support/textink.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTextDocument>

#include <cmath>
#include <optional>

namespace support {

namespace {

// A text as a control draws it: the rectangle it is laid out in and clipped to, in the
// control's coordinates, and its alignment.
struct DrawnText
{
    QString text;
    QRect rect;
    int flags = 0;
};

std::optional<DrawnText> drawnText(const QWidget &widget)
{
    if (const auto *label = qobject_cast<const QLabel *>(&widget)) {
        if (label->text().isEmpty() || label->wordWrap() || !label->pixmap().isNull())
            return std::nullopt;
        QString text = label->text();
        if (label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) {
            QTextDocument document;
            document.setHtml(text);
            text = document.toPlainText();
        }
        const int margin = label->margin();
        return DrawnText{text, label->contentsRect().adjusted(margin, margin, -margin, -margin),
                         int(label->alignment()) | Qt::TextHideMnemonic};
    }
    const auto *button = qobject_cast<const QAbstractButton *>(&widget);
    if (!button || button->text().isEmpty())
        return std::nullopt;
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    int align = Qt::AlignCenter;
    if (qobject_cast<const QCheckBox *>(button)) {
        contents = QStyle::SE_CheckBoxContents;
        align = Qt::AlignLeft | Qt::AlignVCenter;
    } else if (qobject_cast<const QRadioButton *>(button)) {
        contents = QStyle::SE_RadioButtonContents;
        align = Qt::AlignLeft | Qt::AlignVCenter;
    } else if (!qobject_cast<const QPushButton *>(button)) {
        return std::nullopt;
    }
    return DrawnText{button->text(), button->style()->subElementRect(contents, &option, button),
                     align | Qt::TextShowMnemonic};
}

// The columns or rows of a box in device pixels that lie wholly inside it: a device pixel
// that the logical edge cuts through may be clipped either way.
std::pair<int, int> insidePixels(int start, int length, qreal ratio)
{
    return {int(std::ceil(start * ratio - 1e-6)), int(std::floor((start + length) * ratio + 1e-6))};
}

} // namespace

QStringList cutOffTexts(const QWidget &window)
{
    const qreal ratio = window.devicePixelRatioF();
    // Room round the window for ink that passes its edges, a whole number of device pixels
    // at the usual scales so that glyphs fall on the same pixel grid as on the screen.
    constexpr int pad = 8;
    QStringList cut;
    const QList<QWidget *> widgets = window.findChildren<QWidget *>();
    for (const QWidget *widget : widgets) {
        if (!widget->isVisibleTo(&window))
            continue;
        const std::optional<DrawnText> drawn = drawnText(*widget);
        if (!drawn)
            continue;
        const QPoint origin = widget->mapTo(&window, QPoint(0, 0));
        // The ink alone: dark text on a transparent ground, unclipped.
        QImage image(((window.size() + QSize(2 * pad, 2 * pad)) * ratio), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.setFont(widget->font());
            painter.setPen(Qt::black);
            painter.translate(pad + origin.x(), pad + origin.y());
            painter.drawText(drawn->rect, drawn->flags | Qt::TextDontClip, drawn->text);
        }
        int left = image.width(), right = -1, top = image.height(), bottom = -1;
        for (int y = 0; y < image.height(); ++y) {
            const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                if (qAlpha(line[x]) == 0)
                    continue;
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
        if (right < 0)
            continue;
        // The ink must stay within the widget; and a line wider than the rectangle it is laid
        // out in is clipped to that rectangle as well.
        QRect box = QRect(QPoint(0, 0), widget->size());
        if (QFontMetrics(widget->font()).horizontalAdvance(drawn->text) > drawn->rect.width())
            box = box.intersected(drawn->rect);
        const auto [boxLeft, boxRight] = insidePixels(pad + origin.x() + box.x(), box.width(), ratio);
        const auto [boxTop, boxBottom] = insidePixels(pad + origin.y() + box.y(), box.height(), ratio);
        QStringList passes;
        if (left < boxLeft)
            passes << QStringLiteral("%1 left").arg(boxLeft - left);
        if (right >= boxRight)
            passes << QStringLiteral("%1 right").arg(right - boxRight + 1);
        if (top < boxTop)
            passes << QStringLiteral("%1 above").arg(boxTop - top);
        if (bottom >= boxBottom)
            passes << QStringLiteral("%1 below").arg(bottom - boxBottom + 1);
        if (!passes.isEmpty())
            cut << QStringLiteral("%1 \"%2\": %3").arg(widget->objectName(), drawn->text, passes.join(u", "));
    }
    return cut;
}

} // namespace support
