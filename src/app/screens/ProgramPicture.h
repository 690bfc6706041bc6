#pragma once

#include <QPixmap>

namespace soranowa {

// The program's picture: a ring of sky, drawn rather than shipped as a file.
QPixmap programPicture(int size);

} // namespace soranowa
