/*
 * Fills the print jobs of the class overviews (by weekday and by class), the free-period list, one
 * class's week, the room overview and one room's week from what each view reports. Each layout has
 * a shape function that sets the title, heading and row line counts, the inclusive last row and
 * the column widths, and a fill function that writes texts, colours and rules. The fills read
 * job.LastRow, job.LastCol and job.colWidth, so the shape must run on the same job first. The
 * helpers assume eight slot columns per day when placing the rules between days.
 */
#include "views/ViewPrint.h"

#include "board/LessonCodes.h"
#include "core/AppContext.h"
#include "data/TextUtil.h"
#include "print/PrintJob.h"
#include "views/ClassOverview.h"
#include "views/ClassWeek.h"
#include "views/RoomOverview.h"

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace soranowa::ViewPrint {

namespace {

// Each line of a cell cut to the column's width, so that a two-line cell keeps both lines.
QString cutLines(const QString &text, double width)
{
    // Each line is measured with ByteLen against the width and cut with LeftByte; for example, a
    // 10-byte line in a column 8 wide keeps its first 8 bytes. Shorter lines stay as they are, and
    // an empty text comes back empty.
    QStringList lines = text.split(u'\n');
    for (QString &line : lines) {
        if (ByteLen(line) > width)
            line = LeftByte(line, static_cast<int>(width));
    }
    return lines.join(u'\n');
}

// The grid printer prints a cell containing "*" in bold italic and drops its last character
// for the mark. A fixed lesson's cell starts with "*": an "@" at its end takes the drop, so the
// teacher's name stays whole.
QString keepStarred(const QString &text)
{
    // The "@" is added to any text that holds "*" anywhere, not only to one that starts with it.
    return text.contains(u'*') ? text + u'@' : text;
}

// A heading text equal to its left neighbour's prints once; the top left heading is empty.
void headingOnce(PrintJob &job)
{
    // This runs from right to left so that each cell is compared with its neighbour's text before
    // that text is blanked. For "月","月","月" the result is "月","","". Going left to right would
    // blank column 1 first, and column 2 would then differ from the empty column 1 and print
    // again.
    for (int c = job.LastCol; c >= 1; --c) {
        if (job.PrintCell(0, c) == job.PrintCell(0, c - 1))
            job.setPrintCell(0, c, QString());
    }
    // This is cleared after the loop, so column 1 was compared with column 0's own heading.
    job.setPrintCell(0, 0, QString());
}

void shapeColumns(PrintJob &job, int lastCol, const std::function<double(int)> &width)
{
    // LastCol is an inclusive index, so lastCol + 1 widths are pushed; lastCol 4 gives widths for
    // columns 0..4. Clearing first keeps no widths from an earlier layout on the same job.
    job.LastCol = lastCol;
    job.PrintColWidth.clear();
    for (int c = 0; c <= lastCol; ++c)
        job.PrintColWidth << width(c);
}

// The first column of day d in a grid whose slot s sits in column s + offset.
int firstColumnOfDay(int day, int offset)
{
    // For example, day 3 with offset 1 gives (3 - 1) * 8 + 1 + 1 = 18.
    return (day - 1) * 8 + 1 + offset;
}

} // namespace

double byClassColumnWidth(int column)
{
    if (column == 0)
        return 4;
    if (column == 1)
        return 3;
    // Every column from 2 on is 8 wide, however many classes there are.
    return 8;
}

// ---- Class overview by weekday ------------------------------------------------------------

void shapeByWeekday(const ClassOverview &view, const QString &nendo, PrintJob &job)
{
    job.PrintTitle = nendo + ClassOverview::caption(view.special());
    job.HeadLines = 1;
    job.RowLines = 1;
    // The view's row and column counts are turned into inclusive last indexes.
    job.LastRow = view.rowCount() - 1;
    // shapeColumns calls the lambda only while it runs, so capturing the view by reference is
    // enough.
    shapeColumns(job, view.columnCount() - 1, [&view](int c) { return view.columnWidth(c); });
}

void fillByWeekday(const ClassOverview &view, PrintJob &job)
{
    // A special timetable's headings are dates, printed as they stand.
    const bool special = view.special();
    job.HeadAsIs = special;
    for (int r = 0; r <= job.LastRow; ++r) {
        // Rows 0 and 1 are headings, and each class takes a pair of rows from row 2 on (2-3, 4-5,
        // ...). The odd rows from 3 on are therefore the lower rows of the classes.
        const bool lowerRow = r >= 3 && r % 2 == 1;
        for (int c = 0; c <= job.LastCol; ++c) {
            // Class code and homeroom teacher print once per class.
            if (c <= 1 && lowerRow)
                continue;
            const SheetCell &cell = view.gridCell(r, c);
            QString text = cell.text;
            // Only the heading row of a special timetable keeps its texts uncut.
            if (r > 0 || !special)
                text = cutLines(text, job.colWidth(c));
            job.setPrintCell(r, c, keepStarred(text));
            // Only grade and subject backgrounds are copied; other cells print without a colour.
            if (cell.background == CellBackground::Grade ||
                cell.background == CellBackground::Subject)
                job.setCellColor(r, c, cell.color);
        }
    }
    headingOnce(job);

    // The thick rules of the day boundaries are set after the BelowHeading loop, so they replace
    // it in those columns. With offset 1, day 2 starts at column 10. The guard skips days whose
    // columns lie beyond LastCol.
    job.setColRule(1, Rule::Thick);
    job.setColRule(2, Rule::Thick);
    for (int c = 3; c <= job.LastCol; ++c)
        job.setColRule(c, Rule::BelowHeading);
    for (int d = 2; d <= view.dayCount(); ++d) {
        if (firstColumnOfDay(d, 1) <= job.LastCol)
            job.setColRule(firstColumnOfDay(d, 1), Rule::Thick);
    }

    QString previousGrade;
    // This steps over the class pairs. A grade is the first character of the class code. For the
    // classes "1A", "1B" and "2A" on rows 2, 4 and 6, only row 6 gets the thick rule, and the
    // lower row of each pair gets none.
    for (int r = 2; r <= job.LastRow; r += 2) {
        const QString grade = view.classCodeOfRow(r).left(1);
        if (r > 2 && grade != previousGrade)
            job.setRowRule(r, Rule::Thick);
        previousGrade = grade;
        if (r + 1 <= job.LastRow)
            job.setRowRule(r + 1, Rule::None);
    }
}

// ---- Class overview by class ---------------------------------------------------------------

void shapeByClass(const ClassOverview &view, const ClassByClassGrid &grid, const QString &nendo,
                  PrintJob &job)
{
    job.PrintTitle = nendo + ClassOverview::caption(view.special());
    job.HeadLines = 1;
    job.RowLines = 3;
    // There are two heading rows, then one row per grid row, so 30 grid rows give LastRow 31. The
    // columns are weekday and period, then one column per class from column 2 on.
    job.LastRow = 1 + static_cast<int>(grid.rows.size());
    shapeColumns(job, 1 + static_cast<int>(grid.classCodes.size()), byClassColumnWidth);
}

void fillByClass(const ClassOverview &view, const ClassByClassGrid &grid, PrintJob &job)
{
    job.HeadAsIs = view.special();
    const int classes = static_cast<int>(grid.classCodes.size());
    for (int n = 0; n < classes; ++n) {
        // Row 0 holds the grade headings; headingOnce below collapses equal neighbouring headings
        // into one.
        job.setPrintCell(0, n + 2, grid.gradeHeadings[n]);
        job.setPrintCell(1, n + 2, grid.classCodes[n]);
    }
    job.setPrintCell(1, 0, u"曜日"_s);
    job.setPrintCell(1, 1, u"時間"_s);
    QString previousDay;
    for (int i = 0; i < grid.rows.size(); ++i) {
        const ClassByClassGrid::Row &row = grid.rows[i];
        const int r = i + 2;
        // The day prints on its first row only, under a thick rule; the rules between its
        // other rows leave the day's column open.
        if (row.day != previousDay) {
            job.setPrintCell(r, 0, row.day);
            job.setRowRule(r, Rule::Thick);
        } else {
            job.setRowLineSkip(r, 1);
        }
        previousDay = row.day;
        job.setPrintCell(r, 1, row.period);
        // The loop is bounded by both counts, so a row with fewer cells leaves the last class
        // columns empty.
        for (int n = 0; n < classes && n < row.cells.size(); ++n)
            job.setPrintCell(r, n + 2, keepStarred(cutLines(row.cells[n], job.colWidth(n + 2))));
    }
    headingOnce(job);

    job.setColRule(1, Rule::Thick);
    job.setColRule(2, Rule::Thick);
    for (int c = 3; c <= job.LastCol; ++c)
        job.setColRule(c, Rule::BelowHeading);
    // A thick rule is set where codeGrade changes between neighbouring class codes.
    for (int n = 1; n < classes; ++n) {
        if (codeGrade(grid.classCodes[n]) != codeGrade(grid.classCodes[n - 1]))
            job.setColRule(n + 2, Rule::Thick);
    }
}

// ---- Free periods --------------------------------------------------------------------------

double freePeriodColumnWidth(const ClassOverview &view, int column)
{
    const bool special = view.special();
    switch (column) {
    case 1:
        // A special timetable's list gets a wider column 1.
        return special ? 11 : 6;
    case 2:
    case 3:
        return 5;
    default:
        return 0; // NO and the class's position stay hidden
    }
}

void shapeFreePeriods(const ClassOverview &view, const QList<ClassFreePeriod> &list,
                      const QString &nendo, PrintJob &job)
{
    job.PrintTitle = nendo + ClassOverview::caption(view.special()) + u"(未登録のあるクラス)"_s;
    job.HeadLines = 1;
    job.RowLines = 2;
    // Row 0 holds the headings and entries fill rows 1..size, so LastRow equals the size. An empty
    // list prints only the heading.
    job.LastRow = static_cast<int>(list.size());
    shapeColumns(job, 4, [&view](int c) { return freePeriodColumnWidth(view, c); });
}

QStringList freePeriodHeadings(const ClassOverview &view)
{
    const bool special = view.special();
    return {u"NO"_s, u"クラス"_s, special ? u"月/日"_s : u"曜日"_s, u"時間"_s, QString()};
}

void fillFreePeriods(const ClassOverview &view, const QList<ClassFreePeriod> &list, PrintJob &job)
{
    const QStringList heading = freePeriodHeadings(view);
    for (int c = 0; c < heading.size(); ++c)
        job.setPrintCell(0, c, heading[c]);
    for (int i = 0; i < list.size(); ++i) {
        const ClassFreePeriod &f = list[i];
        const QStringList cells{QString::number(f.number), f.classCode, f.day, f.period,
                                QString::number(f.position)};
        for (int c = 0; c < cells.size(); ++c)
            job.setPrintCell(i + 1, c, cells[c]);
    }
    // The "NO" heading written above is blanked again, as headingOnce does for the other grids.
    job.setPrintCell(0, 0, QString());
}

// ---- One class's week ----------------------------------------------------------------------

void shapeClassWeek(const ClassWeek &week, PrintJob &job)
{
    job.PrintTitle = week.title();
    job.HeadLines = 1;
    job.RowLines = 3;
    // Row 0 holds the day headings and rows 1..rowCount the periods; column 0 carries the period
    // number.
    job.LastRow = week.rowCount();
    shapeColumns(job, week.dayCount(), [&week](int c) { return week.columnWidth(c); });
}

void fillClassWeek(const ClassWeek &week, PrintJob &job)
{
    for (int d = 1; d <= week.dayCount(); ++d)
        job.setPrintCell(0, d, week.dayHeading(d));
    for (int p = 1; p <= week.rowCount(); ++p) {
        job.setPrintCell(p, 0, QString::number(p));
        for (int d = 1; d <= week.dayCount(); ++d) {
            job.setPrintCell(p, d, keepStarred(week.cell(p, d).text));
            job.setCellColor(p, d, week.cell(p, d).color);
        }
    }
    job.setColRule(1, Rule::Thick);
}

// ---- Special rooms -------------------------------------------------------------------------

// The unnamed empty rooms of the forty would print as blank rows and pages.
QList<int> printedRoomRows(const RoomOverview &view)
{
    // Rows 0 and 1 are the headings; room n sits in grid row n + 1.
    QList<int> rows{0, 1};
    for (int room = 1; room <= RoomOverview::kRooms; ++room) {
        // A room prints when it has a name or any slot text that is not blank after trimming. The
        // slot loop stops at the first used slot.
        bool used = !view.roomName(room).trimmed().isEmpty();
        for (int slot = 1; !used && slot <= view.slotCount(); ++slot)
            used = !view.text(room, slot).trimmed().isEmpty();
        if (used)
            rows << room + 1;
    }
    return rows;
}

void shapeRoomOverview(const RoomOverview &view, const QString &nendo, PrintJob &job)
{
    job.PrintTitle = nendo + u"使用教室時間割"_s;
    job.HeadLines = 1;
    job.RowLines = 3;
    // The fill maps print row r to grid row rows[r], so the printed rows are contiguous even when
    // rooms are left out.
    job.LastRow = int(printedRoomRows(view).size()) - 1;
    shapeColumns(job, view.columnCount() - 1, [&view](int c) { return view.columnWidth(c); });
}

void fillRoomOverview(const RoomOverview &view, PrintJob &job)
{
    const QList<int> rows = printedRoomRows(view);
    for (int r = 0; r <= job.LastRow && r < rows.size(); ++r) {
        for (int c = 0; c <= job.LastCol; ++c)
            job.setPrintCell(r, c, view.gridText(rows[r], c));
    }
    headingOnce(job);
    job.setColRule(1, Rule::Thick);
    for (int c = 2; c < job.LastCol; ++c)
        job.setColRule(c, Rule::BelowHeading);
    // Here slot s sits in column s (offset 0), so day 2 starts at column 9.
    for (int d = 2; d <= view.dayCount(); ++d) {
        if (firstColumnOfDay(d, 0) <= job.LastCol)
            job.setColRule(firstColumnOfDay(d, 0), Rule::Thick);
    }
    // Every room row from row 1 on gets a thick rule above it.
    for (int r = 1; r <= job.LastRow; ++r)
        job.setRowRule(r, Rule::Thick);
}

void shapeRoomWeek(const RoomWeek &week, PrintJob &job)
{
    job.PrintTitle = week.title();
    job.HeadLines = 1;
    job.RowLines = 3;
    job.LastRow = week.rowCount();
    shapeColumns(job, week.dayCount(), [&week](int c) { return week.columnWidth(c); });
}

void fillRoomWeek(const RoomWeek &week, PrintJob &job)
{
    for (int d = 1; d <= week.dayCount(); ++d)
        job.setPrintCell(0, d, week.dayHeading(d));
    for (int p = 1; p <= week.rowCount(); ++p) {
        job.setPrintCell(p, 0, QString::number(p));
        for (int d = 1; d <= week.dayCount(); ++d) {
            // Room texts go in as they stand, without keepStarred, unlike the class week.
            job.setPrintCell(p, d, week.cell(p, d).text);
            job.setCellColor(p, d, week.cell(p, d).color);
        }
    }
    job.setColRule(1, Rule::Thick);
}

} // namespace soranowa::ViewPrint
