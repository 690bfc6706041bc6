#pragma once

#include <QString>

namespace soranowa {

// Why a name cannot be used as the name of a file or folder in the data folder, or empty.
// Refused: an empty name, control characters, folder separators and the other characters the
// file system rejects, "..", a trailing "." or blank, device names (CON, COM1, ...), and
// characters code page 932 cannot hold (the files of the program are named in it).
QString fileNameProblem(const QString &name);

} // namespace soranowa
