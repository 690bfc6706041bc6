#pragma once

#include "lessons/Meetings.h"

#include <QDialog>

namespace soranowa {

class SheetGrid;

// "単独コマの科目変更": what the single-class subject correction changed, one row a slot.
class frmKamokuRename : public QDialog
{
    Q_OBJECT
public:
    frmKamokuRename(const QList<Meetings::Rename> &renamed, QWidget *parent = nullptr);
    SheetGrid *grid() const { return m_grid1; }

private:
    SheetGrid *m_grid1 = nullptr;
};

} // namespace soranowa
