#pragma once

#include "board/PersonalTimetable.h"
#include "board/SheetCell.h"
#include "board/TimetableSource.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <vector>

namespace soranowa {

class Interaction;
class SchoolRecords;

// One teacher on the board: a code row 2k and a label row 2k + 1.
struct BoardTeacher
{
    int record = 0;  // Master.Dat record (the hidden last column)
    int staffId = 0; // its staff number: the timetable record
    QString group;   // column 0: the subject area or the duty, by the display mode
    QString name;
    int total = 0; // 合計: slots whose code starts with a digit 1..9
    Week week;
};

// What became of a typed or chosen placement.
struct BoardEdit
{
    enum class Result
    {
        Written,
        Refused,     // the slot rules said no: message names what blocks the slot
        Invalid,     // the typed text cannot be stored as it is: message says why
        NotEditable, // data protection is on, or the cell is no teacher's slot
        Failed       // the file could not be written: message says why
    };

    Result result = Result::Written;
    QString message;
    QString CheckText;
    int row = 0; // the row the edit landed on (the code row for a chosen lesson)

    bool written() const { return result == Result::Written; }
};

// The timetable board (frmTable and the special board of frmTable2) without widgets: the
// grid of teachers by slots for the display mode and filter, its headings and widths, the
// lessons offered for a teacher, and the stores of a typed cell, a chosen lesson and a closed
// period. Every store goes to the timetable at once; the grid is a view of the file.
//
// Columns: 0 area or duty, 1 name, 2..slotCount() + 1 the slots (column = slot + 1), then
// 合計 and the hidden record number. Rows 0 and 1 are headings.
class BoardModel
{
public:
    enum Mode
    {
        ByArea = 0, // 教科別
        ByDuty = 1  // 分掌別
    };

    // A special timetable source (TimetableSource::isSpecial) gives the special board.
    BoardModel(SchoolRecords &school, TimetableSource &timetable);

    // ---- Display mode and filter (Combo1, Combo2) ------------------------------------
    static QStringList modeItems();
    // "全教科", then the 20 subject areas or the 20 duties of the mode.
    QStringList filterItems() const;
    // Changes the mode; the filter goes back to 0 and the board is displayed again.
    bool setMode(int mode, QString *error = nullptr);
    bool setFilter(int filter, QString *error = nullptr);
    int mode() const { return m_mode; }
    int filter() const { return m_filter; }

    // Reads everything again: the staff, their weeks and the indexes. An empty Table.Dat is
    // created first (100 cleared weeks); false with *error when that fails.
    bool display(QString *error = nullptr);

    // ---- Shape -----------------------------------------------------------------------
    int slotCount() const { return m_timetable.slotCount(); }
    int columnCount() const { return slotCount() + 4; }
    int totalColumn() const { return slotCount() + 2; }
    int recordColumn() const { return slotCount() + 3; }
    int rowCount() const { return 2 * static_cast<int>(m_teachers.size()) + 2; }
    static bool isCodeRow(int row) { return row >= 2 && row % 2 == 0; }
    static bool isLabelRow(int row) { return row >= 3 && row % 2 == 1; }
    static int columnOfSlot(int slot) { return slot + 1; }
    // The slot of a column, 0 for a column that holds none.
    int slotOfColumn(int column) const;

    const QList<BoardTeacher> &teachers() const { return m_teachers; }
    // The teacher of a row (code or label row), nullptr for the headings and beyond.
    const BoardTeacher *teacherOfRow(int row) const;
    // The Master.Dat record of a row, 0 when the row holds no teacher.
    int recordOfRow(int row) const;
    // The code row of a Master.Dat record, -1 when the teacher is not shown.
    int rowOfRecord(int record) const;

    SheetCell cell(int row, int column) const;
    QString text(int row, int column) const { return cell(row, column).text; }

    // Width in widths of "w"; 0 hides the column.
    int columnWidth(int column) const;
    // A day's tick box: hides or shows its period columns (the data stay).
    void setDayVisible(int day, bool visible);
    bool dayVisible(int day) const;
    // The special board's "合計欄" box.
    void setTotalVisible(bool visible) { m_totalVisible = visible; }

    // ---- Menus -----------------------------------------------------------------------
    // "<" name "先生の時間割>" for the teacher of the row; empty without one.
    QString teacherMenuCaption(int row) const;
    // KamokuSet: the lessons offered for the teacher of the row, from entries 0..15.
    QList<LessonItem> KamokuSet(int row) const;
    // The group the cell's code names (Tenkai.Dat record), 0 when the text is no group code.
    int groupOfCell(int row, int column) const;
    // "同時展開[" text "]を開く".
    QString groupMenuCaption(int row, int column) const;

    // ---- Stores ----------------------------------------------------------------------
    // CellSave: text typed into a cell. On a code row the text is a lesson code, tested with
    // the slot rules; the label follows from the teacher's assignments (asked through `ask`
    // when several match). On a label row only the label is stored.
    BoardEdit CellSave(int row, int column, const QString &typed, Interaction &ask);
    // DataSave2: a lesson chosen from KamokuSet; a label row stores on its code row.
    BoardEdit DataSave2(int row, int column, const QString &CheckKoma, const QString &CheckLabel);
    BoardEdit DataSave2(int row, int column, const LessonItem &item)
    {
        return DataSave2(row, column, item.CheckKoma, item.CheckLabel);
    }
    // 禁止時間登録: the code row's slot becomes a closed period ("×", blank label).
    BoardEdit closePeriod(int row, int column, Interaction &ask);

    SchoolRecords &school() const { return m_school; }
    TimetableSource &timetable() const { return m_timetable; }
    bool special() const { return m_timetable.isSpecial(); }

private:
    bool editable(int row, int column) const;
    BoardTeacher makeTeacher(int record) const;
    void reloadTeacher(int row);
    BoardEdit refuse(int row, int column, const QString &CheckText);

    SchoolRecords &m_school;
    TimetableSource &m_timetable;
    int m_mode = ByArea;
    int m_filter = 0;
    QList<BoardTeacher> m_teachers;
    std::vector<bool> m_dayVisible;
    bool m_totalVisible = true;
    // Code cells emptied after a refused placement; the file keeps the old content until
    // the next display, as the screen shows it.
    QList<std::pair<int, int>> m_blanked;
};

} // namespace soranowa
