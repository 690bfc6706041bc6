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
    // What a screen opened from this one is handed: the special timetable, or none for the
    // regular week.
    std::shared_ptr<TimetableSource> specialTimetable() const
    {
        return special() ? timetable : nullptr;
    }
};

// The regular week of the open data folder.
ViewSource regularViewSource(AppContext &ctx);

// The source a request asks for: the special timetable it hands on, or the regular week.
ViewSource viewSourceFor(AppContext &ctx, const ScreenRequest &request);

// A settings colour (0x00BBGGRR) as a QColor.
QColor colorFromSettings(int32_t value);
// Writes a view's cell into a grid: its text and, when it has one, its background.
void setGridCell(SheetGrid *grid, int row, int col, const SheetCell &cell);

} // namespace soranowa
