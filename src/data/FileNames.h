#pragma once

#include <QString>

namespace soranowa {

// Why a name typed by the user cannot be used as a file name in the data folder (a folder
// separator, "..", a character or a device name the file system rejects), or empty.
QString fileNameProblem(const QString &name);

// The same, and also refuses an empty name and a character code page 932 cannot hold, since
// the file would be named differently on a Japanese Windows.
QString dataFileNameProblem(const QString &name);

} // namespace soranowa
