#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace soranowa {

class AppContext;
class PrintJob;

// A read-only list built from the stored staff records: the club advisors ("部活動顧問一覧")
// or the school duties ("校務分掌一覧表"). Both read Master.Dat records 1..TeacherCount, not an
// editor's unsaved grid.
//
// Nothing is dropped for lack of room: a club with more than four advisors gets more advisor
// columns, a duty with more members than columns gets more columns, and a duty code past the
// named duties gets its row. Only what cannot be shown at all is left out: clubs without a
// name (the club file names 1..50) and staff members without a name.
class StaffList
{
public:
    enum class Kind
    {
        ClubAdvisors,
        Duties,
    };

    static StaffList build(Kind kind, const AppContext &ctx);

    Kind kind() const { return m_kind; }
    // Window caption.
    QString caption() const;
    // Titles of the printed list and of the table copy, with the year and the school's name.
    QString printTitle() const;
    QString copyTitle() const;

    // Heading row (row 0) and body rows 1..rowCount(); every row has colCount() cells.
    int colCount() const { return int(m_headings.size()); }
    int rowCount() const { return int(m_rows.size()); }
    QString heading(int col) const { return m_headings.value(col); }
    QString cell(int row, int col) const;
    // Column widths in widths of "w", body row height in line heights.
    double colUnits(int col) const { return m_colUnits.value(col); }
    double rowUnits() const { return m_rowUnits; }

    // Print job shape before the print dialog, cells and rules after it.
    void shapePrintJob(PrintJob &job) const;
    void fillPrintJob(PrintJob &job) const;

private:
    void buildClubAdvisors(const AppContext &ctx);
    void buildDuties(const AppContext &ctx);
    void setColumns(int count, double units);

    Kind m_kind = Kind::ClubAdvisors;
    QString m_schoolName;
    QString m_nendo; // "2024年度 "
    QStringList m_headings;
    QList<double> m_colUnits;
    double m_rowUnits = 1;
    QList<QStringList> m_rows;
};

} // namespace soranowa
