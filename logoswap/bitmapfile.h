#pragma once

#include "logoswap/logofile_platform.h"

#include <QByteArray>
#include <QString>

namespace logoswap {

// The logo file's name at the root of drive C:.
inline QString logoFileName() { return QStringLiteral("logo.sys"); }

// Writes a complete 8-bit BMP image to the file at `path` in the four parts a bitmap is
// written in (file header, information header, colour table, pixels), under the rules of
// platform::writeFile(). The file header is derived from the information header, as the
// bitmap's own writer does. No texts: the window and the helper each say what came of it.
platform::WriteResult writeBitmapFile(const QByteArray &bitmap, const QString &path,
                                      const platform::WriteHook &hook = {});

} // namespace logoswap
