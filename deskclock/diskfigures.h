#pragma once

#include <QString>
#include <functional>

namespace deskclock {

// What a free-space query of a volume gives: its free and total size in bytes, or ok false
// when the volume could not be asked.
struct DiskSpace
{
    bool ok = false;
    quint64 freeBytes = 0;
    quint64 totalBytes = 0;
};

// Asks the volume that holds the given root directory. Injected, so that tests feed exact
// byte counts and failures and never depend on the machine's own disk.
using DiskQuery = std::function<DiskSpace(const QString &rootDirectory)>;

// The query of the real volume.
DiskSpace queryVolume(const QString &rootDirectory);

constexpr quint64 bytesPerMegabyte = 1048576;

// Whole megabytes, the fraction dropped.
constexpr quint64 megabytes(quint64 bytes)
{
    return bytes / bytesPerMegabyte;
}

// One query each; a failed query gives 0.
quint64 freeMegabytes(const DiskQuery &query, const QString &rootDirectory);
quint64 totalMegabytes(const DiskQuery &query, const QString &rootDirectory);

// A figure in plain decimal digits, without thousands separators.
QString figureText(quint64 figure);

QString freeSpaceText(quint64 freeFigure);   // "Volné místo na C: je 3072 MB."
QString totalSpaceText(quint64 totalFigure); // "Celkem má disk C: 10240 MB."

// The bar gauge counts in int; figures beyond that range are divided down together by the
// same power of two so the filled share stays right. The position never exceeds the
// maximum.
struct GaugeSteps
{
    int maximum = 0;
    int position = 0;
};
GaugeSteps gaugeSteps(quint64 maximumFigure, quint64 positionFigure);

} // namespace deskclock
