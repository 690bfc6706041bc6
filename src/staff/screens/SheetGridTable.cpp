/*
 * Adapts the screen's SheetGrid to StaffTable by passing each call straight to the grid, so the
 * staff rules work on the visible cells.
 */
#include "staff/screens/SheetGridTable.h"

#include "ui/screens/SheetGrid.h"

namespace soranowa {

int SheetGridTable::rows() const
{
    return m_grid->rows();
}

void SheetGridTable::setRows(int count)
{
    m_grid->setRows(count);
}

QString SheetGridTable::text(int row, int col) const
{
    return m_grid->textMatrix(row, col);
}

void SheetGridTable::setText(int row, int col, const QString &text)
{
    m_grid->setTextMatrix(row, col, text);
}

} // namespace soranowa
