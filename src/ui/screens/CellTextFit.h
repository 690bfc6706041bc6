#pragma once

#include <QFont>
#include <QString>

namespace soranowa {

// The smallest a cell's font shrinks to, as a share of the grid's font: below it the text
// would be too small to read and is cut instead.
inline constexpr qreal kCellFontFloor = 0.7;

struct FittedCellText
{
    QFont font;
    QString text;
    bool shrunk = false;
    bool cut = false;
};

// How a text that may be wider than its cell is drawn: as it is when it fits; else in a
// smaller font that fits it whole, down to kCellFontFloor of `font`; else at that floor, each
// line cut at its end with "…". A name must never lose its beginning: centring a text wider
// than its cell would clip both ends, and 「酒井」 would read 「酉井」.
FittedCellText fitCellText(const QFont &font, const QString &text, qreal width);

} // namespace soranowa
