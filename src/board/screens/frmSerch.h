#pragma once

#include "board/PersonalTimetable.h"

#include <QWidget>

class QLabel;

namespace soranowa {

class SheetGrid;

// "移動可能性": the move candidates of the last search, beside the personal timetable. It
// only lists them; the move itself is a drag on the personal timetable.
class frmSerch : public QWidget
{
    Q_OBJECT

public:
    explicit frmSerch(QWidget *parent = nullptr);

    // Fills the window from a search that found candidates.
    void showResult(const MoveSearchResult &result);

    SheetGrid *grid() const { return m_grid1; }
    QLabel *label1() const { return m_label1; }
    QLabel *label2() const { return m_label2; }

private:
    QLabel *m_label1 = nullptr;
    QLabel *m_label2 = nullptr;
    SheetGrid *m_grid1 = nullptr;
};

} // namespace soranowa
