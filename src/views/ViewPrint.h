#pragma once

#include <QList>
#include <QStringList>

namespace soranowa {

class ClassOverview;
class ClassWeek;
class PrintJob;
class RoomOverview;
class RoomWeek;
struct ClassByClassGrid;
struct ClassFreePeriod;

// Print layouts of the class and room views. Each view has a shape (title, lines, columns and
// rows, set before the print dialog opens) and a fill (texts and rules, after it was
// confirmed), both read from what the screen shows. `nendo` is the school year that starts
// the titles ("2024年度 ").
namespace ViewPrint {

// Widths of the by-class layout (学級別) in widths of "w": weekday, period, then each class.
double byClassColumnWidth(int column);

// The overview by weekday (曜日別), with the day columns the tick boxes show.
void shapeByWeekday(const ClassOverview &view, const QString &nendo, PrintJob &job);
void fillByWeekday(const ClassOverview &view, PrintJob &job);

// The overview by class (学級別).
void shapeByClass(const ClassOverview &view, const ClassByClassGrid &grid, const QString &nendo,
                  PrintJob &job);
void fillByClass(const ClassOverview &view, const ClassByClassGrid &grid, PrintJob &job);

// The free-period list (未登録のあるクラス), columns NO, クラス, 曜日, 時間 and the position.
double freePeriodColumnWidth(const ClassOverview &view, int column);
void shapeFreePeriods(const ClassOverview &view, const QList<ClassFreePeriod> &list,
                      const QString &nendo, PrintJob &job);
void fillFreePeriods(const ClassOverview &view, const QList<ClassFreePeriod> &list, PrintJob &job);
// The list's headings: NO, クラス, 曜日 (月/日 for a special timetable), 時間, and none.
QStringList freePeriodHeadings(const ClassOverview &view);

// One class's week as shown, title Label1.
void shapeClassWeek(const ClassWeek &week, PrintJob &job);
void fillClassWeek(const ClassWeek &week, PrintJob &job);

// The special rooms by the slots of the week; the unnamed rooms without a lesson are left out.
// printedRoomRows: the grid rows printed, headings first.
QList<int> printedRoomRows(const RoomOverview &view);
void shapeRoomOverview(const RoomOverview &view, const QString &nendo, PrintJob &job);
void fillRoomOverview(const RoomOverview &view, PrintJob &job);

// One room's week as shown, title Label1.
void shapeRoomWeek(const RoomWeek &week, PrintJob &job);
void fillRoomWeek(const RoomWeek &week, PrintJob &job);

} // namespace ViewPrint
} // namespace soranowa
