/*
 * Turns the board and a personal timetable into print jobs. Each has a shape step that sets the
 * title, sizes and widths, and a fill step that writes cells, colours and rules. Fill reads the
 * LastCol and LastRow that shape set. Each teacher's two board rows, a code row and a label row,
 * become one print row with the two texts on separate lines. Day separators use columnOfSlot of
 * each day's first slot, so day 3 starts at slot 17.
 */
#include "board/TimetablePrint.h"

#include "board/BoardModel.h"
#include "board/PersonalTimetable.h"
#include "board/SchoolRecords.h"
#include "data/Settings.h"
#include "print/PrintJob.h"

namespace soranowa {

void shapeBoardPrint(const BoardModel &board, PrintJob &job, const QString &title)
{
    job.PrintTitle = title;
    job.HeadLines = 1;
    job.RowLines = 2;
    job.LastCol = board.recordColumn();
    // Print rows 0 and 1 copy board rows 0 and 1, and print row p takes board rows 2(p-1) and
    // 2(p-1)+1. A board of 12 rows therefore gives LastRow 6, and its last row comes from board
    // rows 10 and 11.
    job.LastRow = board.rowCount() / 2;
    job.PrintColWidth.clear();
    for (int c = 0; c <= job.LastCol; ++c)
        job.PrintColWidth << board.columnWidth(c);
    // Column 0 prints at width 5 whatever the board's own width is.
    job.PrintColWidth[0] = 5;
}

void fillBoardPrint(const BoardModel &board, PrintJob &job)
{
    job.setColRule(1, Rule::Thick);
    job.setColRule(2, Rule::Thick);
    for (int c = 3; c <= board.totalColumn(); ++c)
        job.setColRule(c, Rule::BelowHeading);
    // The first period of every day after the first, and the total.
    for (int day = 2; day <= board.timetable().dayCount(); ++day)
        job.setColRule(BoardModel::columnOfSlot((day - 1) * 8 + 1), Rule::Thick);
    job.setColRule(board.totalColumn(), Rule::Thick);

    for (int r = 0; r <= 1; ++r) {
        for (int c = 0; c <= job.LastCol; ++c)
            job.setPrintCell(r, c, board.text(r, c));
    }
    for (int p = 2; p <= job.LastRow; ++p) {
        const int codeRow = 2 * (p - 1);
        for (int c = 0; c <= job.LastCol; ++c) {
            const SheetCell codeCell = board.cell(codeRow, c);
            const QString &code = codeCell.text;
            const QString label = board.text(codeRow + 1, c);
            // When the code and the label are the same text, it prints once.
            job.setPrintCell(p, c, code == label ? code : code + u'\n' + label);
            // Only grade and subject shading carries colour to the print; Plain and Shaded cells
            // print uncoloured.
            if (codeCell.background == CellBackground::Grade ||
                codeCell.background == CellBackground::Subject)
                job.setCellColor(p, c, codeCell.color);
        }
    }
    job.setPrintCell(0, 0, {});

    // Compared with the texts before any was emptied.
    QString above = board.text(1, 0);
    for (int p = 2; p <= job.LastRow; ++p) {
        const QString area = board.text(2 * (p - 1), 0);
        // Consecutive rows of the same area print it once: the cell is blanked and its row line in
        // column 0 skipped, while a change of area gets a thick rule.
        if (area != above) {
            job.setRowRule(p, Rule::Thick);
        } else {
            job.setPrintCell(p, 0, {});
            job.setRowLineSkip(p, 1);
        }
        above = area;
    }
    QString left = board.text(0, 2);
    for (int c = 3; c <= job.LastCol; ++c) {
        const QString heading = board.text(0, c);
        // A heading equal to the one on its left is blanked, so a repeated day heading prints once
        // over its periods.
        if (!heading.isEmpty() && heading == left)
            job.setPrintCell(0, c, {});
        left = heading;
    }
}

void shapePersonalPrint(const PersonalTimetable &personal, PrintJob &job)
{
    job.PrintTitle = personal.Label1();
    job.HeadLines = 1;
    job.RowLines = 3;
    job.LastCol = personal.dayCount();
    job.LastRow = personal.rowCount();
    job.PrintColWidth.clear();
    job.PrintColWidth << 3;
    // A day with no periods gets width 0 and takes no room on the page.
    for (int day = 1; day <= personal.dayCount(); ++day)
        job.PrintColWidth << (personal.periodCount(day) > 0 ? 8 : 0);
}

void fillPersonalPrint(const PersonalTimetable &personal, PrintJob &job)
{
    job.PrintTitle = personal.Label1();
    const SystemSettings &settings = personal.school().settings();
    job.setColRule(1, Rule::Thick);
    for (int day = 1; day <= personal.dayCount(); ++day)
        job.setPrintCell(0, day, personal.dayHeading(day));
    for (int period = 1; period <= personal.rowCount(); ++period) {
        job.setPrintCell(period, 0, QString::number(period));
        for (int day = 1; day <= personal.dayCount(); ++day) {
            const PersonalCell &cell = personal.cell(day, period);
            job.setPrintCell(period, day, cell.text);
            // GradeColor applies only to grades 1..3; the two greys are fixed colour values.
            if (cell.shade == CellShade::Grade && cell.grade >= 1 && cell.grade <= 3)
                job.setCellColor(period, day, settings.GradeColor[cell.grade]);
            else if (cell.shade == CellShade::LightGrey)
                job.setCellColor(period, day, 0xE0E0E0);
            else if (cell.shade == CellShade::DarkGrey)
                job.setCellColor(period, day, 0xA8A8A8);
        }
    }
}

} // namespace soranowa
