#include "ui/screens/CellTextFit.h"

#include <QFontMetricsF>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace soranowa {

namespace {

qreal widestLine(const QFont &font, const QStringList &lines)
{
    const QFontMetricsF metrics(font);
    qreal widest = 0;
    for (const QString &line : lines)
        widest = std::max(widest, metrics.horizontalAdvance(line));
    return widest;
}

// Point or pixel size, whichever the font is given in.
qreal fontSize(const QFont &font)
{
    return font.pointSizeF() > 0 ? font.pointSizeF() : qreal(font.pixelSize());
}

QFont withSize(QFont font, qreal size)
{
    if (font.pointSizeF() > 0)
        font.setPointSizeF(size);
    else
        font.setPixelSize(std::max(1, int(std::floor(size))));
    return font;
}

} // namespace

FittedCellText fitCellText(const QFont &font, const QString &text, qreal width)
{
    FittedCellText fitted{font, text};
    const QStringList lines = text.split(u'\n');
    const qreal needed = widestLine(font, lines);
    if (needed <= width || width <= 0)
        return fitted;

    const qreal size = fontSize(font);
    const qreal floor = size * kCellFontFloor;
    // Widths grow about in proportion to the size: start from the proportional guess and step
    // down in tenths of the size, which metrics rounded to pixels need now and then.
    qreal trial = std::max(floor, size * width / needed);
    for (;;) {
        const QFont smaller = withSize(font, trial);
        if (widestLine(smaller, lines) <= width) {
            fitted.font = smaller;
            fitted.shrunk = true;
            return fitted;
        }
        if (trial <= floor)
            break;
        trial = std::max(floor, trial - size / 10);
    }

    fitted.font = withSize(font, floor);
    fitted.shrunk = true;
    const QFontMetricsF metrics(fitted.font);
    QStringList cut;
    for (const QString &line : lines)
        cut << metrics.elidedText(line, Qt::ElideRight, width);
    fitted.text = cut.join(u'\n');
    fitted.cut = true;
    return fitted;
}

} // namespace soranowa
