#pragma once

#include "cli/Command.h"
#include "cli/ViewCommand.h"

#include <QList>
#include <QStringList>
#include <QTextStream>

namespace soranowa {
class SchoolRecords;
class TimetableSource;
} // namespace soranowa

namespace soranowa::cli {

// What "view" and "special view" print: the same views over whichever timetable they are
// given, the regular week or a special timetable, so that both print alike for the same week.
// Each reads its own options and returns the exit status (2 for a bad option, after saying
// why).

// The personal timetable of --id: heading, grid, busy pattern of each day, lesson list.
int viewTeacher(const Invocation &inv, SchoolRecords &records, TimetableSource &timetable);
// The board, by subject area or duty (--mode, --filter), each teacher's record number last.
int viewBoard(const Invocation &inv, SchoolRecords &records, TimetableSource &timetable);
// The class overview by weekday or by class (--layout).
int viewClass(const Invocation &inv, SchoolRecords &records, TimetableSource &timetable);
// One class's week (--code).
int viewClassWeek(const Invocation &inv, SchoolRecords &records, TimetableSource &timetable);
// The special rooms, and the rooms booked twice.
int viewRoom(const Invocation &inv, SchoolRecords &records, TimetableSource &timetable);
// One special room's week (--room).
int viewRoomWeek(const Invocation &inv, SchoolRecords &records, TimetableSource &timetable);

// The columns of a grid model that its screen shows (width above 0), left to right.
template <typename Grid> QList<int> visibleColumns(const Grid &grid)
{
    QList<int> shown;
    for (int c = 0; c < grid.columnCount(); ++c) {
        if (grid.columnWidth(c) > 0)
            shown << c;
    }
    return shown;
}

// Rows 0..rows-1, the given columns of each, as text(row, column) gives them.
template <typename Text>
void writeColumns(QTextStream &out, int rows, const QList<int> &columns, Text text)
{
    for (int r = 0; r < rows; ++r) {
        QStringList cells;
        for (const int c : columns)
            cells << text(r, c);
        writeRow(out, cells);
    }
}

} // namespace soranowa::cli
