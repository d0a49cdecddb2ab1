/*
 * Turns a volume's byte counts into whole-megabyte figures, the sentences that show them and an
 * int-sized gauge range. Nothing is cached, so free and total figures fetched in turn come from
 * separate queries and may not match.
 */
#include "deskclock/diskfigures.h"

#include <QStorageInfo>

#include <algorithm>
#include <limits>

namespace deskclock {

DiskSpace queryVolume(const QString &rootDirectory)
{
    const QStorageInfo volume(rootDirectory);
    if (!volume.isValid() || !volume.isReady())
        return {};
    const qint64 available = volume.bytesAvailable();
    const qint64 total = volume.bytesTotal();
    // A negative count would become a huge figure once cast to quint64, so it counts as a failed
    // query.
    if (available < 0 || total < 0)
        return {};
    // The space this user can still write, as the free figure of a drive means to its user.
    return {true, static_cast<quint64>(available), static_cast<quint64>(total)};
}

quint64 freeMegabytes(const DiskQuery &query, const QString &rootDirectory)
{
    // Calling an empty std::function throws, so a missing query is treated as a failed one.
    const DiskSpace space = query ? query(rootDirectory) : DiskSpace{};
    return space.ok ? megabytes(space.freeBytes) : 0;
}

quint64 totalMegabytes(const DiskQuery &query, const QString &rootDirectory)
{
    const DiskSpace space = query ? query(rootDirectory) : DiskSpace{};
    return space.ok ? megabytes(space.totalBytes) : 0;
}

QString figureText(quint64 figure)
{
    return QString::number(figure);
}

QString freeSpaceText(quint64 freeFigure)
{
    return QStringLiteral("Volné místo na C: je ") + figureText(freeFigure) + QStringLiteral(" MB.");
}

QString totalSpaceText(quint64 totalFigure)
{
    return QStringLiteral("Celkem má disk C: ") + figureText(totalFigure) + QStringLiteral(" MB.");
}

GaugeSteps gaugeSteps(quint64 maximumFigure, quint64 positionFigure)
{
    constexpr quint64 limit = static_cast<quint64>(std::numeric_limits<int>::max());
    int shift = 0;
    // A maximum of 3000000000 needs one shift and gives 1500000000; a position of 1000000000 then
    // becomes 500000000.
    while ((maximumFigure >> shift) > limit)
        ++shift;
    // Clamped before shifting, so the position fits in int whenever the maximum does.
    const quint64 position = std::min(positionFigure, maximumFigure);
    GaugeSteps steps;
    steps.maximum = static_cast<int>(maximumFigure >> shift);
    steps.position = static_cast<int>(position >> shift);
    return steps;
}

} // namespace deskclock
