/*
 * Chooses the timetable a class or room view reads, and copies a view's cell, with its colours,
 * into a grid.
 */
#include "views/screens/ViewSource.h"

#include "board/RegularTimetable.h"
#include "board/SheetCell.h"
#include "ui/screens/ScreenLinks.h"
#include "ui/screens/SheetGrid.h"

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

ViewSource regularViewSource(AppContext &ctx)
{
    return {std::make_shared<RegularTimetable>(ctx)};
}

// A request without a special timetable gets a new regular week each time; one with a special
// timetable shares that same object with the screen that sent it.
ViewSource viewSourceFor(AppContext &ctx, const ScreenRequest &request)
{
    if (!request.special)
        return regularViewSource(ctx);
    return {request.special};
}

QColor colorFromSettings(int32_t value)
{
    // Example: 0x00336699 gives red 0x99, green 0x66 and blue 0x33.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

void setGridCell(SheetGrid *grid, int row, int col, const SheetCell &cell)
{
    grid->setTextMatrix(row, col, cell.text);
    // A plain cell gets an invalid QColor, which the darkness test below counts as not dark.
    const QColor back =
        cell.background == CellBackground::Plain ? QColor() : colorFromSettings(cell.color);
    grid->setCellBackColor(row, col, back);
    // Black text is hard to read on the darker grade and subject colours a school may choose.
    const bool dark = back.isValid() && back.lightness() < 110;
    grid->setCellForeColor(row, col, dark ? QColor(Qt::white) : QColor());
}

} // namespace soranowa
