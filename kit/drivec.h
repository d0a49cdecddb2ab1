#pragma once

#include <QString>

namespace kit {

// The directory that stands for drive C:. On Windows it is C:\ itself; on systems
// without drive letters the root of the file system takes its place. Windows take this
// directory as a parameter so that tests hand them a temporary directory instead.
QString driveCRoot();

// The name a user is shown for a file at the root of drive C: ("C:\logo.sys"), whatever
// directory stands for the drive on this system.
QString driveCDisplayPath(const QString &fileName);

} // namespace kit
