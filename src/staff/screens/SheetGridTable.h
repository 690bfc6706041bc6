#pragma once

#include "staff/StaffTable.h"

namespace soranowa {

class SheetGrid;

// The staff master rules working directly on the screen's grid.
class SheetGridTable : public StaffTable
{
public:
    explicit SheetGridTable(SheetGrid *grid) : m_grid(grid) {}

    int rows() const override;
    void setRows(int count) override;
    QString text(int row, int col) const override;
    void setText(int row, int col, const QString &text) override;

private:
    SheetGrid *m_grid;
};

} // namespace soranowa
