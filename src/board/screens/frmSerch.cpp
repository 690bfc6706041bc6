/*
 * Shows the results of one move search in a small tool window that frmKohyou creates, positions
 * and refills. The constructor fixes a five-column grid with a heading row. showResult replaces
 * the title, two labels and the rows with one row per candidate.
 */
#include "board/screens/frmSerch.h"

#include "ui/screens/SheetGrid.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

// Qt::Tool makes this a tool window belonging to its parent instead of an ordinary top-level
// window.
frmSerch::frmSerch(QWidget *parent) : QWidget(parent, Qt::Tool)
{
    setObjectName(u"frmSerch"_s);
    setWindowTitle(u"移動可能性"_s);
    m_label1 = new QLabel(this);
    m_label1->setObjectName(u"Label1"_s);
    m_label1->setWordWrap(true);
    m_label2 = new QLabel(this);
    m_label2->setObjectName(u"Label2"_s);
    m_grid1 = new SheetGrid(this);
    m_grid1->setObjectName(u"Grid1"_s);
    m_grid1->setCols(5);
    // A starting size only; showResult resizes the grid to the candidate count plus the heading
    // row.
    m_grid1->setRows(101);
    m_grid1->setFixedRows(1);
    m_grid1->setFixedCols(0);
    m_grid1->setMergeMode(SheetGrid::MergeMode::Never);
    const QString headings[] = {u"曜日"_s, u"時間"_s, u"担当"_s, u"科目"_s, u"ID"_s};
    const qreal widths[] = {4, 4, 10, 7, 4};
    for (int c = 0; c < 5; ++c) {
        m_grid1->setTextMatrix(0, c, headings[c]);
        m_grid1->setColWidth(c, widths[c]);
        m_grid1->setFixedAlignment(c, Qt::AlignCenter);
    }
    m_grid1->setColAlignment(0, Qt::AlignCenter);
    m_grid1->setColAlignment(1, Qt::AlignCenter);
    m_grid1->setColAlignment(4, Qt::AlignRight | Qt::AlignVCenter);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(m_label1);
    layout->addWidget(m_label2);
    layout->addWidget(m_grid1, 1);
    resize(300, 420);
}

void frmSerch::showResult(const MoveSearchResult &result)
{
    setWindowTitle(result.caption);
    m_label1->setText(result.sourceText);
    m_label2->setText(result.heading);
    m_grid1->setRedraw(false);
    // Resizing to the exact count drops rows left over from a longer earlier result.
    m_grid1->setRows(static_cast<int>(result.rows.size()) + 1);
    for (int i = 0; i < result.rows.size(); ++i) {
        const MoveCandidate &c = result.rows[i];
        const int r = i + 1;
        m_grid1->setTextMatrix(r, 0, c.dayChar);
        m_grid1->setTextMatrix(r, 1, QString::number(c.period));
        m_grid1->setTextMatrix(r, 2, c.partnerName);
        m_grid1->setTextMatrix(r, 3, c.partnerLabel);
        m_grid1->setTextMatrix(r, 4, QString::number(c.partnerId));
    }
    m_grid1->setRedraw(true);
    // Selects the first candidate row only when there is at least one row.
    if (m_grid1->rows() > 1)
        m_grid1->setCurrentCell(1, 0);
}

} // namespace soranowa
