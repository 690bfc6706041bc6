#pragma once

#include <QStringList>

namespace soranowa {

// Maps the fonts the program names by default ("ＭＳ 明朝", "ＭＳ ゴシック" and their kin) onto
// installed Japanese fonts, so Japanese text never prints as empty boxes. Once per run.
void installPrintFontSubstitutes();

// Fonts offered for printing: the installed families without the vertical-writing "@" fonts,
// and the mapped names that have an installed font behind them.
QStringList printFontFamilies();

} // namespace soranowa
