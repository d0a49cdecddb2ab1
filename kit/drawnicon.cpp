#include "kit/drawnicon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

#include <algorithm>
#include <map>

namespace kit {

namespace {

class DrawnIconEngine final : public QIconEngine
{
public:
    explicit DrawnIconEngine(IconDrawing draw)
        : m_draw(std::move(draw))
    {
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    // The programs show their icons only on windows, never on disabled controls, so every
    // mode gets the same picture.
    QPixmap pixmap(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        const int side = std::max(1, std::min(size.width(), size.height()));
        auto cached = m_pixmaps.find(side);
        if (cached == m_pixmaps.end())
            cached = m_pixmaps.emplace(side, QPixmap::fromImage(drawnIconImage(side, m_draw))).first;
        return cached->second;
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        const int side = std::min(size.width(), size.height());
        return QSize(side, side);
    }

    // The sizes a window system picks from for title bars and task bars; larger ones are
    // still painted crisply when asked for by size.
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        return {QSize(16, 16), QSize(24, 24), QSize(32, 32), QSize(48, 48)};
    }

    QIconEngine *clone() const override { return new DrawnIconEngine(m_draw); }
    QString key() const override { return QStringLiteral("kit.drawn"); }

private:
    IconDrawing m_draw;
    std::map<int, QPixmap> m_pixmaps;
};

} // namespace

QImage drawnIconImage(int size, const IconDrawing &draw)
{
    QImage image(std::max(0, size), std::max(0, size), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (size <= 0)
        return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(size / 32.0, size / 32.0);
    draw(painter);
    return image;
}

QIcon drawnIcon(IconDrawing draw)
{
    return QIcon(new DrawnIconEngine(std::move(draw)));
}

} // namespace kit
