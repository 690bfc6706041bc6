/*
 * Keeps the staff grid in memory as a list of string rows, each StaffCol::Count cells wide,
 * starting with the heading row; reads and writes outside the rows or columns are dropped.
 */
#include "staff/StaffTable.h"

#include "staff/StaffColumns.h"

namespace soranowa {

StaffSheet::StaffSheet()
{
    setRows(1);
}

void StaffSheet::setRows(int count)
{
    // A negative count acts as zero, and rows are only removed or added at the end, so existing
    // rows keep their indices.
    count = std::max(count, 0);
    while (rows() > count)
        m_rows.removeLast();
    while (rows() < count) {
        // Each new row is sized to every column, so text and setText can index any column inside
        // range.
        QStringList row;
        row.resize(StaffCol::Count);
        m_rows.append(row);
    }
}

QString StaffSheet::text(int row, int col) const
{
    if (row < 0 || row >= rows() || col < 0 || col >= StaffCol::Count)
        return {};
    return m_rows[row][col];
}

void StaffSheet::setText(int row, int col, const QString &text)
{
    if (row < 0 || row >= rows() || col < 0 || col >= StaffCol::Count)
        return;
    m_rows[row][col] = text;
}

} // namespace soranowa
