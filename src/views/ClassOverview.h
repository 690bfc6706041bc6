#pragma once

#include "board/BoardModel.h"
#include "board/SheetCell.h"

#include <QList>
#include <QString>

#include <vector>

namespace soranowa {

class SchoolRecords;
class TimetableSource;

// A class booked twice in one slot (the tab "重複しているクラス").
struct ClassDoubleBooking
{
    int number = 0;  // NO
    QString day;     // 曜日: the day's heading
    QString period;  // 時間
    QString code;    // ｸﾗｽ: the code being placed
    QString present; // 担当: what was there already (upper and lower cell)
    QString placed;  // 担当: what is placed (group: code and name; class: teacher and label)
    int slot = 0;
};

// A slot in which a class has no lesson (the tab "未登録のあるクラス").
struct ClassFreePeriod
{
    int number = 0;    // NO
    QString classCode; // クラス
    QString day;       // 曜日
    QString period;    // 時間
    int position = 0;  // the class's position 1.. (its rows are 2 x position and the next)
    int slot = 0;
};

// The by-class layout (学級別): one column per class, one row per slot that has a lesson.
struct ClassByClassGrid
{
    QStringList gradeHeadings; // row 0 of each class column: "　１学年"
    QStringList classCodes;    // row 1 of each class column
    struct Row
    {
        int slot = 0;
        QString day;       // column 0
        QString period;    // column 1
        QStringList cells; // per class: label or group name, line feed, teacher or group code
    };
    QList<Row> rows;
};

// The class overview (frmClass, and frmClass2 over a special timetable): all classes against
// all slots, built from the board's grid exactly as the board shows it. Each class has two
// rows: the upper row 2n holds the lesson's label (or the group's name), the lower row 2n + 1
// the teacher (or the group's code). Column 0 is the class code, column 1 the homeroom
// teacher, column slot + 1 the slot.
//
// The maker's adjustment pass and the checker read it: rowOfClass() gives a class's upper
// row, cell(row, slot) a cell, and an empty upper cell means the class is free then. The
// upper cell of a fixed lesson starts with "*", as the board's label row shows it.
class ClassOverview
{
public:
    // From a board as it stands (the callers display it with all teachers first).
    static ClassOverview build(const BoardModel &board);
    // Displays a board of all teachers over the timetable and builds from it.
    static ClassOverview build(SchoolRecords &school, TimetableSource &timetable);

    static QString caption(bool special);

    // ---- Grid (by weekday) ---------------------------------------------------------
    int rowCount() const { return static_cast<int>(m_cells.size()); }
    int columnCount() const { return m_slotCount + 2; }
    int slotCount() const { return m_slotCount; }
    int classCount() const { return (rowCount() - 2) / 2; }
    // Any cell of the grid, headings included; empty outside.
    const SheetCell &gridCell(int row, int column) const;
    // The cell of a slot 1..slotCount() in a row; empty outside.
    const SheetCell &cell(int row, int slot) const { return gridCell(row, slot + 1); }
    QString text(int row, int slot) const { return cell(row, slot).text; }

    // The upper row of a class code (2, 4, ...), -1 when there is no such class.
    int rowOfClass(const QString &code) const;
    // The class code of a row (either of its two rows); empty for the headings.
    QString classCodeOfRow(int row) const;
    // The code of the class at a position 1..classCount().
    QString classCode(int position) const { return classCodeOfRow(2 * position); }
    QString homeroomName(int position) const { return gridCell(2 * position, 1).text; }

    int dayCount() const { return static_cast<int>(m_periods.size()) - 1; }
    int periodCount(int day) const;
    QString dayHeading(int day) const;

    // Width in widths of "w"; 0 hides the column.
    int columnWidth(int column) const;
    // A day's tick box: hides or shows the day's period columns.
    void setDayVisible(int day, bool visible);
    bool dayVisible(int day) const;

    // ---- Lists -----------------------------------------------------------------------
    const QList<ClassDoubleBooking> &doubleBookings() const { return m_doubles; }
    // The free periods of every class in the visible columns.
    QList<ClassFreePeriod> freePeriods() const;
    // The by-class layout: Monday..Friday of the regular week, every day of a special one.
    ClassByClassGrid byClass() const;

    // Built over a special timetable.
    bool special() const { return m_special; }

private:
    SheetCell &at(int row, int column) { return m_cells[row][column]; }

    bool m_special = false;
    int m_slotCount = 0;
    std::vector<std::vector<SheetCell>> m_cells;
    std::vector<int> m_periods;      // [day], 0 unused
    std::vector<QString> m_headings; // [day]
    std::vector<int> m_dayWidth;     // [day]: width of a shown period column
    int m_nameWidth = 0;
    QList<ClassDoubleBooking> m_doubles;
};

} // namespace soranowa
