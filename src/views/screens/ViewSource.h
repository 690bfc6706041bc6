#pragma once

#include "board/BoardModel.h"

#include <QColor>

#include <functional>
#include <memory>

class QWidget;

namespace soranowa {

class AppContext;
class SheetGrid;
class TimetableSource;
struct ScreenRequest;
struct SheetCell;

// What a class or room view reads: the regular week (Table.Dat) or an open special timetable
// (Table2.Dat with its dated days). The same screens serve both; only the source differs.
struct ViewSource
{
    std::shared_ptr<TimetableSource> timetable;
    BoardModel::Kind kind = BoardModel::Kind::Regular;

    bool special() const { return kind == BoardModel::Kind::Special; }
};

// The regular week of the open data folder.
ViewSource regularViewSource(AppContext &ctx);

// Hands the views the open special timetable; nullptr when none is open. The special
// timetables provide it once they can be opened.
using SpecialTimetableProvider =
    std::function<std::shared_ptr<TimetableSource>(AppContext &ctx, QWidget *parent)>;
void setSpecialTimetableProvider(SpecialTimetableProvider provider);

// The source a request asks for. For a special timetable that is not open, the user is told
// so and the result has no timetable.
ViewSource viewSourceFor(AppContext &ctx, const ScreenRequest &request, QWidget *parent);

// A settings colour (0x00BBGGRR) as a QColor.
QColor colorFromSettings(int32_t value);
// Writes a view's cell into a grid: its text and, when it has one, its background.
void setGridCell(SheetGrid *grid, int row, int col, const SheetCell &cell);

} // namespace soranowa
