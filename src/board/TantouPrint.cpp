/*
 * Lays out the class-by-teacher list for printing. shape sets the title, the column count, the
 * widths and the last row, and fill writes the texts and the rules. Both rebuild shownRows from
 * the list, so the list must stay built and unchanged between the two calls.
 */
#include "board/TantouPrint.h"

#include "board/TantouList.h"
#include "print/PrintJob.h"

namespace soranowa::TantouPrint {

namespace {

// The rows as the screen shows them: both heading rows, then the rows of the chosen area.
QList<QStringList> shownRows(const TantouList &list)
{
    QList<QStringList> rows{list.headingRow(0), list.headingRow(1)};
    for (int i = 0; i < list.rows().size(); ++i) {
        if (list.rows()[i].visible)
            rows << list.rowTexts(i);
    }
    return rows;
}

} // namespace

double columnWidth(int column)
{
    static constexpr double kWidths[] = {5, 7, 2};
    // Any column past the three fixed ones is a class column and is 9 wide.
    return column >= 0 && column < 3 ? kWidths[column] : 9;
}

void shape(const TantouList &list, PrintJob &job)
{
    job.PrintTitle = list.printTitle();
    job.HeadLines = 1;
    job.RowLines = 1;
    job.LastCol = 2 + list.classCount();
    // The count includes both heading rows, so LastRow is the index of the last visible data row.
    job.LastRow = static_cast<int>(shownRows(list).size()) - 1;
    job.PrintColWidth.clear();
    for (int c = 0; c <= job.LastCol; ++c)
        job.PrintColWidth << columnWidth(c);
}

void fill(const TantouList &list, PrintJob &job)
{
    const QList<QStringList> rows = shownRows(list);
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c)
            job.setPrintCell(r, c, rows[r][c]);
    }
    job.setColRule(1, Rule::Thick);
    job.setColRule(3, Rule::Thick);
    job.setRowRule(1, Rule::Thick);
    job.setRowRule(2, Rule::Thick);
    job.setPrintCell(0, 0, QString());
    // Repeated texts are compared against the unblanked copy in rows. A repeated area or subject
    // line is blanked and its row line skipped in that column, so the text prints once over its
    // span, and a new area gets a thick rule above it.
    for (int r = 2; r < rows.size(); ++r) {
        if (rows[r].value(0) == rows[r - 1].value(0)) {
            job.setPrintCell(r, 0, QString());
            job.setRowLineSkip(r, 1);
        } else {
            job.setRowRule(r, Rule::Thick);
        }
        if (rows[r].value(1) == rows[r - 1].value(1)) {
            job.setPrintCell(r, 1, QString());
            job.setRowLineSkip(r, 2);
        }
    }
    // The second heading row continues 教科 of the first.
    job.setPrintCell(1, 0, QString());
    job.setRowLineSkip(1, 1);
}

} // namespace soranowa::TantouPrint
