#pragma once

#include <QString>
#include <QStringView>

namespace soranowa {

// Lays text out in slots of `width` display columns, one or more consecutive slots per input
// line: control characters other than LF are removed, a line that reaches the width goes on in
// the next slot, and each LF fills the rest of its slot with blanks. A double-byte character
// that would straddle the end of a slot starts the next one, so slots can be cut apart by
// column. Never fails.
QString WrapText(QStringView s, int width);

} // namespace soranowa
