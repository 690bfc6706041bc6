#pragma once

#include "board/TimetableSource.h"

#include <QColor>

#include <memory>

class QWidget;

namespace soranowa {

class AppContext;
class SheetGrid;
struct ScreenRequest;
struct SheetCell;

// What a class or room view reads: the regular week (Table.Dat) or an open special timetable
// (Table2.Dat with its dated days). The same screens serve both; only the source differs.
struct ViewSource
{
    std::shared_ptr<TimetableSource> timetable;

    bool special() const { return timetable && timetable->isSpecial(); }
};

// The regular week of the open data folder.
ViewSource regularViewSource(AppContext &ctx);

// The source a request asks for. For a special timetable that is not open, the user is told
// so and the result has no timetable.
ViewSource viewSourceFor(AppContext &ctx, const ScreenRequest &request, QWidget *parent);

// A settings colour (0x00BBGGRR) as a QColor.
QColor colorFromSettings(int32_t value);
// Writes a view's cell into a grid: its text and, when it has one, its background.
void setGridCell(SheetGrid *grid, int row, int col, const SheetCell &cell);

} // namespace soranowa
