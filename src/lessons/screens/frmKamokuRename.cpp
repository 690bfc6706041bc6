/*
 * Lists each rename it is given as one row of a seven-column grid under a fixed heading row. Rows
 * are numbered from 1 in the order given and show the day character, period, teacher, class, and
 * the old and new subject names.
 */
#include "lessons/screens/frmKamokuRename.h"

#include "core/AppContext.h"
#include "ui/screens/SheetGrid.h"

#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

frmKamokuRename::frmKamokuRename(const QList<Meetings::Rename> &renamed, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(u"単独コマの科目変更"_s);
    auto *layout = new QVBoxLayout(this);
    m_grid1 = new SheetGrid;
    layout->addWidget(m_grid1);
    m_grid1->setCols(7);
    // There is one row more than there are entries: row 0 holds the headings and entry n goes to
    // row n + 1, so an empty list leaves only the heading row.
    m_grid1->setRows(renamed.size() + 1);
    m_grid1->setFixedRows(1);
    const QStringList headings{u"NO"_s,     u"曜日"_s,     u"時間"_s,    u"担当者"_s,
                               u"クラス"_s, u"旧科目名"_s, u"新科目名"_s};
    const double widths[] = {3, 5, 5, 7, 9, 9, 9};
    for (int c = 0; c < 7; ++c) {
        m_grid1->setTextMatrix(0, c, headings[c]);
        m_grid1->setColWidth(c, widths[c]);
    }
    for (int n = 0; n < renamed.size(); ++n) {
        const Meetings::Rename &r = renamed[n];
        const QStringList cells{QString::number(n + 1),
                                QString(AppContext::DayChars()[r.day]),
                                QString::number(r.period),
                                r.teacher,
                                r.classCode,
                                r.oldName,
                                r.newName};
        for (int c = 0; c < 7; ++c)
            m_grid1->setTextMatrix(n + 1, c, cells[c]);
    }
    resize(560, 420);
}

} // namespace soranowa
