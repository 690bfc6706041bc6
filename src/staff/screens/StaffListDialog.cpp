/*
 * Shows one StaffList, built from the context for the chosen kind, as a read-only grid under
 * print, copy and close buttons. The constructor builds the list, lays out the widgets and fills
 * the grid once. It then sizes the window from the column widths. Printing and copying take their
 * page layout and title from the same list object.
 */
#include "staff/screens/StaffListDialog.h"

#include "core/AppContext.h"
#include "print/PrintJob.h"
#include "print/screens/PrintGrid.h"
#include "ui/screens/GridClipboard.h"
#include "ui/screens/SheetGrid.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace soranowa {

StaffListDialog::StaffListDialog(AppContext &ctx, StaffList::Kind kind, QWidget *parent)
    : QDialog(parent), m_ctx(ctx), m_list(StaffList::build(kind, ctx))
{
    setWindowTitle(m_list.caption());
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint);

    m_print = new QPushButton(u"印刷"_s, this);
    m_print->setObjectName(u"cmdPrint"_s);
    m_copy = new QPushButton(u"表のコピー"_s, this);
    m_copy->setObjectName(u"cmdCopy"_s);
    m_close = new QPushButton(u"終了"_s, this);
    m_close->setObjectName(u"cmdEnd"_s);
    // A QDialog presses its auto-default button on Enter; turning this off keeps Enter from
    // starting a print.
    for (QPushButton *button : {m_print, m_copy, m_close})
        button->setAutoDefault(false);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_print);
    buttons->addWidget(m_copy);
    buttons->addWidget(m_close);
    buttons->addStretch();

    m_sheet = new SheetGrid(this);
    m_sheet->setObjectName(u"Sheet"_s);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_sheet, 1);

    connect(m_print, &QPushButton::clicked, this, &StaffListDialog::print);
    connect(m_copy, &QPushButton::clicked, this, &StaffListDialog::copyTable);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);

    fillGrid();
    // The width is the sum of the columns plus 48, kept between 480 and 1200: columns totalling
    // 300 give 348, so the window opens 480 wide.
    int width = 0;
    for (int c = 0; c < m_sheet->cols(); ++c)
        width += m_sheet->colWidthPixels(c);
    resize(std::clamp(width + 48, 480, 1200), 600);
}

void StaffListDialog::fillGrid()
{
    m_sheet->setRedraw(false);
    m_sheet->setCols(m_list.colCount());
    // One extra row holds the headings, because cell(r, c) is read for r from 0 through
    // rowCount().
    m_sheet->setRows(m_list.rowCount() + 1);
    m_sheet->setFixedRows(1);
    // The first column is frozen only when there are data rows under the headings.
    m_sheet->setFixedCols(m_list.rowCount() > 0 ? 1 : 0);
    m_sheet->setMergeMode(SheetGrid::MergeMode::Never);
    m_sheet->setDefaultRowHeight(m_list.rowUnits());
    m_sheet->setRowHeight(0, 1.5);
    for (int c = 0; c < m_list.colCount(); ++c) {
        m_sheet->setColWidth(c, m_list.colUnits(c));
        for (int r = 0; r <= m_list.rowCount(); ++r)
            m_sheet->setTextMatrix(r, c, m_list.cell(r, c));
    }
    m_sheet->setColAlignment(0, Qt::AlignRight | Qt::AlignVCenter);
    m_sheet->setRedraw(true);
}

void StaffListDialog::print()
{
    PrintJob job;
    m_list.shapePrintJob(job);
    // The list shapes the job before printGrid gets it, and fills the pages through the callback.
    printGrid(
        m_ctx, job, [this](PrintJob &j) { m_list.fillPrintJob(j); }, this);
}

void StaffListDialog::copyTable()
{
    // The grid as shown is copied, under the title the list supplies.
    SheetCopy(m_sheet, m_list.copyTitle());
}

} // namespace soranowa
