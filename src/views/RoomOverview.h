#pragma once

#include "board/SheetCell.h"
#include "views/ListedWeek.h"

#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace soranowa {

class SchoolRecords;
class TimetableSource;

// How the special rooms 1..40 are used (frmRoom, and frmRoom2 over a special timetable): a
// row per room, a column per slot, filled from the timetable. A cell holds the lesson in the
// room as code, subject and teacher on three lines; a cell where a second lesson was found
// carries "×". Rows 0 and 1 are headings, room r is row r + 1; column 0 the room names,
// column s the slot s.
class RoomOverview
{
public:
    static constexpr int kRooms = 40;

    static RoomOverview build(const SchoolRecords &school, const TimetableSource &timetable);
    static QString caption(bool special);

    int rowCount() const { return kRooms + 2; }
    int columnCount() const { return m_slotCount + 1; }
    int slotCount() const { return m_slotCount; }
    // Any cell of the grid, headings included; empty outside.
    QString gridText(int row, int column) const;
    // The text of a room 1..40 in a slot.
    QString text(int room, int slot) const { return gridText(room + 1, slot); }
    QString roomName(int room) const { return gridText(room + 1, 0); }

    int dayCount() const { return static_cast<int>(m_periods.size()) - 1; }
    int periodCount(int day) const;
    QString dayHeading(int day) const;

    // Width in widths of "w"; 0 hides the column.
    int columnWidth(int column) const;
    // A special day's tick box (frmRoom2).
    void setDayVisible(int day, bool visible);

    // "教室が重複しているもの": weekday, period, "限/" and the text of a lesson; both lessons
    // of each double booking are listed.
    const QStringList &doubleBookings() const { return m_doubles; }

    // The cell of a room's week: the text, on the grade's colour when it starts with a grade.
    SheetCell weekCell(const QString &text) const;

private:
    int m_slotCount = 0;
    std::vector<std::vector<QString>> m_text; // [row][column]
    std::vector<int> m_periods;               // [day]
    std::vector<QString> m_headings;          // [day]
    std::vector<int> m_dayWidth;              // [day]
    QStringList m_doubles;
    std::array<int32_t, 4> m_gradeColor{};
};

// One room's week (frmExRoom and frmExRoom2): a column per day, a row per period, each cell
// the room grid's cell, coloured with the grade of a lesson of a class.
class RoomWeek : public ListedWeek
{
public:
    explicit RoomWeek(const RoomOverview &overview);

    static QString caption() { return QStringLiteral("特別教室の時間割"); }

    // List1: the names of rooms 1..40.
    QStringList roomNames() const;
    QStringList entryNames() const override { return roomNames(); }
    // Shows the room at a list index (0-based). False, showing nothing, when there is none.
    bool show(int index) override;
    int shownIndex() const override { return m_index; }

    int dayCount() const override;
    int rowCount() const override;
    QString dayHeading(int day) const override { return m_overview.dayHeading(day); }
    int columnWidth(int column) const override;
    const SheetCell &cell(int period, int day) const override;
    // Label1, "[ " and the room name and " ]"; empty while no room is shown.
    QString title() const override { return m_title; }

private:
    const RoomOverview &m_overview;
    int m_index = -1;
    QString m_title;
    std::vector<std::vector<SheetCell>> m_cells; // [period][day]
};

} // namespace soranowa
