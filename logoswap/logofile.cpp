#include "logoswap/logofile.h"

#include "kit/application.h"
#include "kit/drivec.h"
#include "logoswap/bitmapfile.h"
#include "logoswap/logofile_platform.h"

#include <QDir>

namespace logoswap {

namespace {

QString localPath(const QString &driveRoot, const QString &fileName)
{
    return QDir(driveRoot).filePath(fileName);
}

} // namespace

bool FileExists(const QString &driveRoot, const QString &fileName)
{
    return platform::entryExists(localPath(driveRoot, fileName));
}

bool DeleteFile(const QString &driveRoot, const QString &fileName)
{
    return platform::removeEntry(localPath(driveRoot, fileName));
}

Restored RestoreOriginalLogo(const QString &driveRoot, const QString &fileName)
{
    switch (platform::restoreEntry(localPath(driveRoot, fileName))) {
    case platform::RestoreResult::Gone: return Restored::Gone;
    case platform::RestoreResult::Kept: return Restored::Kept;
    case platform::RestoreResult::NeedsRights: return Restored::NeedsRights;
    }
    return Restored::Kept;
}

void SaveBitmapFile(const QByteArray &bitmap, const QString &driveRoot, const QString &fileName)
{
    const QString cannotCreate = QStringLiteral("Cannot create file %1").arg(kit::driveCDisplayPath(fileName));
    switch (writeBitmapFile(bitmap, localPath(driveRoot, fileName))) {
    case platform::WriteResult::Written:
        return;
    case platform::WriteResult::CannotCreate:
        throw kit::Failure(cannotCreate);
    case platform::WriteResult::NeedsRights:
        throw NeedsRights(cannotCreate);
    case platform::WriteResult::WriteFailed:
        throw kit::Failure(QStringLiteral("Stream write error"));
    }
}

} // namespace logoswap
