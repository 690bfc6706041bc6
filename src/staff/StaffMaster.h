#pragma once

#include "staff/StaffTable.h"
#include "ui/ClipboardText.h"

#include <QString>
#include <QStringList>

#include <cstdint>

namespace soranowa {

class AppContext;
class PrintJob;

// The rules of the staff master editor over its grid: loading the rows from Master.Dat and
// saving them back, staff numbers for new names, the code, list and text edits, the row
// commands, cut and paste, and the print layout. The screen maps its widgets onto these calls.
//
// Every edit of the staff data does nothing while data protection is on (EditEnabled 0). The row
// count is a setting and stays free; a sort is done by the grid, so the screen checks it.
class StaffMaster
{
public:
    // Help lists of the frame beside the grid.
    enum HelpList
    {
        NoHelp = -1,
        HelpLabel = 0, // a help text instead of a list (name and reading columns)
        List1 = 1,     // subject areas
        List2 = 2,     // school duties
        List3 = 3,     // job titles
        List4 = 4,     // roles within a duty
        List5 = 5,     // clubs
        List6 = 6,     // sex
    };

    StaffMaster(AppContext &ctx, StaffTable &table);

    // Set by every edit; cleared by loading, saving and initialising.
    bool changed() const { return m_changed; }
    // Rows of the grid shown: the settings' TeacherCount.
    int teacherCount() const;
    int lastRow() const { return m_table.rows() - 1; }

    // Fills the grid from Master.Dat (creating the blank records when the file is empty).
    // False with *error when those records could not be written.
    bool MasterDisp(QString *error = nullptr);
    // Writes every row to the record of its column 0 and blanks the records after the last row,
    // all or nothing. False when protected or when a write failed (*error says why); the file
    // is then as it was and the grid stays marked as changed.
    bool MasterSave(QString *error = nullptr);
    // "初期化": blank records, then the grid again. False when protected or a write failed.
    bool initialise(QString *error = nullptr);

    // A named row without a staff number gets the smallest free number 1..TeacherCount.
    void IdAssign(int row);

    // "全教員数": rows 1..count (1..100; 0 stands for the default 70) and the settings file.
    // Rows that come into view show their stored records. False with *error when the settings
    // file could not be written (the count is changed all the same).
    bool setTeacherCount(int count, QString *error = nullptr);
    // The first row that a smaller count would take out of the grid while it holds a staff
    // member; 0 when none.
    int firstDroppedRow(int count) const;

    // Row commands. Insert and delete shift whole rows and renumber columns 0 and 1, so staff
    // members move to other records while keeping their staff numbers.
    // Inserting at 100 rows is refused (*message) unless the last row is empty.
    bool insertRow(int row, QString *message = nullptr);
    bool deleteRow(int row);
    // After the grid sorted rows: column 0 renumbered so that each row saves to its position.
    void rowsSorted();

    // A key typed in a code column (6, 8, 10): digits and "." build the number, replacing the
    // cell on the first key after the current cell changed. False when the key is not taken.
    bool codeKey(int row, int col, QChar key);
    // The current cell changed: the next code key starts a new number.
    void resetAppending() { m_appending = false; }
    // The overlay box wrote its text into (row, col). Text that Shift-JIS cannot hold is
    // refused: the cell gets `previous` back and *message explains. Text longer than its field
    // is cut in the grid to what saving will store, and *notice says so.
    bool textEdited(int row, int col, const QString &previous, QString *message = nullptr,
                    QString *notice = nullptr);
    // The text a column's field will hold on disk (cut to its bytes, names to 12 characters).
    static QString storedForm(int col, const QString &text);

    // Choices in the help lists for the row; col is the current column.
    bool chooseCode(int row, int col, int index);  // List1..List3
    bool chooseRole(int row, const QString &text); // List4
    bool chooseClub(int row, int col, int index);  // List5
    bool chooseSex(int row, int index);            // List6

    // Empties the block; a code column takes its name along, a club column its number.
    bool cut(const CellBlock &block);
    // Writes pasted cells into the grid. Codes above 20 are dropped, names of codes and club
    // numbers follow the pasted codes and club names. Refused whole (*message) when a cell
    // holds text that Shift-JIS cannot hold.
    bool paste(const PasteBuffer &buffer, QString *message = nullptr);

    // Colour (0x00BBGGRR) of the row's name cell from its subject area; 0 = default.
    int32_t nameColor(int row) const;
    // Columns from 21 on that are empty in every row are hidden after loading.
    bool columnUnused(int col) const;

    // "職員一覧表" with the year and the school's name.
    QString tableTitle() const;
    // Print job shape from the grid's column widths (in widths of "w"), before the dialog.
    void shapePrintJob(PrintJob &job, const QList<double> &colUnits) const;
    // Cells and rules once the dialog was confirmed: thick rules between the column groups
    // and above every row whose boundary column differs from the row before.
    void fillPrintJob(PrintJob &job, int boundaryCol) const;

    // Help frame.
    static HelpList helpListFor(int col);
    QStringList helpListEntries(HelpList list) const;
    static QString helpText(int col);

    // Which columns take which input.
    static bool typingOpensEditor(int col);
    static bool doubleClickOpensEditor(int col);
    static bool deleteKeyCuts(int col);
    // Columns 2..20 that are shown when the screen opens.
    static bool initiallyShown(int col);

    // "全教員数" entries: an empty one and 1..100 right-aligned in 3 columns.
    static QStringList teacherCountEntries();
    // "印刷時境界線" entries: "NO" and the headings of columns 2..20; entry e is column e + 1.
    static QStringList boundaryEntries();

private:
    bool editEnabled() const;
    int number(int row, int col) const;
    void showRecord(int row, int recordNumber);
    void setHeadings();
    void clearRow(int row);
    void copyRow(int from, int to);
    void renumber(bool recordsOnly);
    bool rowHasStaff(int row) const;
    void refreshTotal(int row);
    QString codeName(int codeCol, int value) const;
    void setCode(int row, int codeCol, const QString &typed);
    void setClub(int row, int slot, int club, bool keepWithoutName);
    int clubByName(const QString &name) const;

    AppContext &m_ctx;
    StaffTable &m_table;
    bool m_changed = false;
    bool m_appending = false;
};

} // namespace soranowa
