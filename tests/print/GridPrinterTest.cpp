/*
 * Checks the grid printer in two ways: pure arithmetic (rows per page, page counts, column
 * offsets, rule marks, preview shape), and whole print runs onto a RecordingSurface that keeps
 * every text and line it is given. The fixture fills a PrintJob, prints it with GridPrinter, then
 * finds recorded texts and lines by content, page and position. Points are turned back into
 * character cells, 6 points a column and 12 a line, measured from the margins. Most positions then
 * read as 2 title lines plus the heading lines plus body lines, with the table starting half a
 * cell inside the left margin.
 */
#include "RecordingSurface.h"

#include "print/GridPrinter.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;
using soranowa::test::RecordingSurface;

namespace {

// Row and page arithmetic.

struct RowsCase
{
    // `expected` is the rows per page that rowsPerPage must return for the other four values.
    int pageLines, headLines, rowLines, topMargin, expected;
};

class RowsPerPageTest : public ::testing::TestWithParam<RowsCase>
{
};

// The expected values fit floor((pageLines − topMargin − 2 − headLines − 1) / rowLines), with at
// least one row and a zero rowLines taken as 1. For example, 47 − 3 − 2 − 2 − 1 = 39 rows of one
// line.
TEST_P(RowsPerPageTest, LeavesRoomForTitleHeadingAndBottomRule)
{
    const RowsCase c = GetParam();
    EXPECT_EQ(rowsPerPage(c.pageLines, c.headLines, c.rowLines, c.topMargin), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, RowsPerPageTest,
                         ::testing::Values(RowsCase{47, 2, 1, 3, 39}, // 40 fits exactly: one less
                                           RowsCase{48, 2, 2, 3, 20}, // 41 / 2 leaves a remainder
                                           RowsCase{47, 2, 2, 3, 19}, // 40 / 2 exactly
                                           RowsCase{47, 1, 3, 0, 14},
                                           RowsCase{7, 2, 1, 3, 1},     // no room: still one row
                                           RowsCase{5, 3, 3, 30, 1},    // far too small
                                           RowsCase{47, 2, 0, 3, 39})); // 0 lines count as 1

// The page count rounds up and never goes below one, so an empty job still has one page.
// pageCountText pads the number with a blank on each side.
TEST(PageCount, AsTheDialogShowsIt)
{
    EXPECT_EQ(pageCount(45, 40), 2);
    EXPECT_EQ(pageCountText(pageCount(45, 40)), u" 2 "_s);
    EXPECT_EQ(pageCount(40, 40), 1);
    EXPECT_EQ(pageCount(41, 40), 2);
    EXPECT_EQ(pageCount(81, 40), 3);
    EXPECT_EQ(pageCount(1, 40), 1);
    EXPECT_EQ(pageCount(0, 40), 1);
}

// Ten columns 3.4 wide give 11 offsets, one per column edge. Each is a whole number and each step
// stays within half a unit of 3.4, so rounding never builds up across the row.
TEST(ColumnOffsets, RoundedWidthsStillCloseOnTheLastColumn)
{
    PrintJob job;
    job.LastCol = 9;
    job.PrintColWidth = QList<double>(10, 3.4);
    const QList<double> offsets = columnOffsets(job);
    ASSERT_EQ(offsets.size(), 11);
    for (qsizetype c = 1; c < offsets.size(); ++c) {
        EXPECT_GE(offsets[c] - offsets[c - 1], 3.4 - 0.5) << c;
        EXPECT_LE(offsets[c] - offsets[c - 1], 3.4 + 0.5) << c;
        EXPECT_EQ(offsets[c], std::round(offsets[c])) << c;
    }
}

// RowRule(r) is the rule above row r. The thick rules after rows 5 and 10 are therefore at indices
// 6 and 11, and no thick rule comes after row 12.
TEST(LineMark5, ThickRuleAfterEveryFifthRow)
{
    PrintJob job;
    job.LastRow = 12;
    job.LineMark5();
    for (int r = 1; r <= 13; ++r)
        EXPECT_EQ(job.RowRule(r), r == 6 || r == 11 ? Rule::Thick : Rule::Thin) << r;
}

// Page layout on a surface of 47 lines, one character cell per character.

class GridPrintTest : public ::testing::Test
{
protected:
    using Text = RecordingSurface::Text;
    using Line = RecordingSurface::Line;

    // A fixed date lets the tests find the date text by its content.
    void SetUp() override { settings.PrintDate = u"2024/05/01"_s; }

    // Rows "r1".."rN" in column 0, "x" in column 1.
    void makeJob(int rows, int headLines = 1, int rowLines = 1)
    {
        job.PrintTitle = u"一覧"_s;
        job.HeadLines = headLines;
        job.RowLines = rowLines;
        job.LastCol = 1;
        job.LastRow = rows;
        // Column widths of 4 and 10 give a total table width of 14 cells.
        job.PrintColWidth = {4, 10};
        job.setPrintCell(0, 0, u"No"_s);
        job.setPrintCell(0, 1, u"氏名"_s);
        for (int r = 1; r <= rows; ++r) {
            job.setPrintCell(r, 0, u"r"_s + QString::number(r));
            job.setPrintCell(r, 1, u"x"_s);
        }
    }

    // Returns the number of pages GridPrint reports.
    int print()
    {
        GridPrinter printer(surface, settings, job);
        return printer.GridPrint();
    }

    // Character-cell position of a point: column offset from the left margin, line from the
    // top margin.
    double uOf(QPointF p) const { return p.x() / 6.0 - settings.LeftMargin; }
    double lineOf(QPointF p) const { return p.y() / 12.0 - settings.TopMargin; }

    // Page 0 matches any page. The first recorded text whose trimmed content is equal wins, and
    // nullptr means none.
    const Text *text(const QString &trimmed, int page = 0) const
    {
        for (const Text &t : surface.texts) {
            if (t.text.trimmed() == trimmed && (page == 0 || t.page == page))
                return &t;
        }
        return nullptr;
    }

    std::vector<Text> textsContaining(const QString &part) const
    {
        std::vector<Text> out;
        for (const Text &t : surface.texts) {
            if (t.text.contains(part))
                out.push_back(t);
        }
        return out;
    }

    // The horizontal rule across the table at a line of a page.
    const Line *ruleAt(int page, double line) const
    {
        for (const Line &l : surface.lines) {
            if (!l.rect && l.page == page && l.from.y() == l.to.y() &&
                std::abs(lineOf(l.from) - line) < 1e-9)
                return &l;
        }
        return nullptr;
    }

    // The frame is the only rectangle recorded on a page.
    const Line *frame(int page) const
    {
        for (const Line &l : surface.lines) {
            if (l.rect && l.page == page)
                return &l;
        }
        return nullptr;
    }

    PrintSettings settings;
    PrintJob job;
    RecordingSurface surface;
};

// With a one-line heading, 40 rows fit: one more than the 39 of the two-line heading in the next
// test.
TEST_F(GridPrintTest, MetricsOfTheSurface)
{
    makeJob(3);
    GridPrinter printer(surface, settings, job);
    const PageMetrics m = printer.PrintMetrics();
    EXPECT_DOUBLE_EQ(m.CharW, 1.0);
    EXPECT_DOUBLE_EQ(m.LineH, 1.0);
    EXPECT_EQ(m.PageLines, 47);
    EXPECT_EQ(m.TotalWidth, 14);
    EXPECT_EQ(m.RowsPerPage, 40);
}

TEST_F(GridPrintTest, FortyRowsBreakAfterRowThirtyNineWithPageNumbers)
{
    makeJob(40, 2, 1);
    job.setRowRule(1, Rule::Thick);
    EXPECT_EQ(print(), 2);

    const Text *row39 = text(u"r39"_s);
    const Text *row40 = text(u"r40"_s);
    ASSERT_TRUE(row39 && row40);
    EXPECT_EQ(row39->page, 1);
    EXPECT_EQ(row40->page, 2);
    // Body row k of a page starts at line 2 + HeadLines + k, text a little below.
    EXPECT_NEAR(lineOf(row39->pos), 2 + 2 + 38 + 10.0 / 120, 1e-9);
    EXPECT_NEAR(lineOf(row40->pos), 2 + 2 + 0 + 10.0 / 120, 1e-9);

    const auto numbers = textsContaining(u"PAGE"_s);
    ASSERT_EQ(numbers.size(), 2u);
    // The page number follows the title and ten blanks.
    EXPECT_EQ(numbers[0].text, u"一覧"_s + QString(10, u' ') + u"PAGE -1-"_s);
    EXPECT_EQ(numbers[0].page, 1);
    EXPECT_TRUE(numbers[1].text.endsWith(u"PAGE -2-"_s));
    EXPECT_EQ(numbers[1].page, 2);

    // The frame closes under the last row of each page.
    ASSERT_TRUE(frame(1) && frame(2));
    // The frame ends under the last row: 39 rows on page 1, 1 row on page 2, each below the same
    // four lines.
    EXPECT_NEAR(lineOf(frame(1)->to), 2 + 2 + 39, 1e-9);
    EXPECT_NEAR(lineOf(frame(2)->to), 2 + 2 + 1, 1e-9);

    // The heading is repeated on the second page.
    const Text *head2 = text(u"氏名"_s, 2);
    ASSERT_TRUE(head2);
}

TEST_F(GridPrintTest, ThickRuleUnderTheHeadingOnTheFirstPageOnly)
{
    makeJob(40, 2, 1);
    job.setRowRule(1, Rule::Thick);
    print();
    const Line *first = ruleAt(1, 4);
    const Line *second = ruleAt(2, 4);
    ASSERT_TRUE(first && second);
    EXPECT_DOUBLE_EQ(first->width, 3 * kThinRulePt);
    EXPECT_DOUBLE_EQ(second->width, kThinRulePt);
    EXPECT_EQ(second->style, LineStyle::Solid);
}

// A single page gets no "PAGE" text, and the surface never moves past its first page.
TEST_F(GridPrintTest, OnePageJobHasNoPageNumber)
{
    makeJob(10);
    EXPECT_EQ(print(), 1);
    EXPECT_TRUE(textsContaining(u"PAGE"_s).empty());
    ASSERT_TRUE(text(u"一覧"_s));
    EXPECT_EQ(surface.page, 1);
}

// The surface records the copies, paper code and orientation it was given.
TEST_F(GridPrintTest, SetsCopiesPaperAndOrientationFirst)
{
    makeJob(1);
    settings.Copies = 3;
    settings.PaperSize = 12;
    settings.Orientation = 2;
    print();
    EXPECT_EQ(surface.copies, 3);
    EXPECT_EQ(surface.paperCode, 12);
    EXPECT_EQ(surface.orientation, 2);
}

// A trailing '*' makes the cell bold italic and is printed as a blank. The date, drawn after the
// body, must be back in the normal font.
TEST_F(GridPrintTest, StarCellPrintsBoldItalicWithABlank)
{
    makeJob(1);
    job.PrintColWidth = {4, 8};
    job.setPrintCell(1, 0, u"1"_s);
    job.setPrintCell(1, 1, u"３年*"_s);
    print();
    const auto found = textsContaining(u"３年"_s);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_TRUE(found[0].text.startsWith(u"３年 "_s));
    EXPECT_TRUE(found[0].font.bold);
    EXPECT_TRUE(found[0].font.italic);
    EXPECT_FALSE(found[0].text.contains(u'*'));
    // Bold and italic end with the cell.
    const Text *date = text(u"2024/05/01"_s);
    ASSERT_TRUE(date);
    EXPECT_FALSE(date->font.bold);
}

struct FitCase
{
    double width;
    QString cell;
    QString printed;
    double size;
    // Measured in cells from the left edge of column 1.
    double offset; // from the column start
};

class BodyFitTest : public GridPrintTest, public ::testing::WithParamInterface<FitCase>
{
};

// Column 0 is 3 wide, so column 1 starts at 0.5 + 3 cells. The first recorded text is that body
// cell.
TEST_P(BodyFitTest, ShrinksOrCutsByDisplayWidth)
{
    const FitCase c = GetParam();
    job.LastCol = 1;
    job.LastRow = 1;
    job.PrintColWidth = {3, c.width};
    job.setPrintCell(1, 1, c.cell);
    print();
    ASSERT_FALSE(surface.texts.empty()); // the body comes before the page's heading
    const Text &t = surface.texts[0];
    EXPECT_EQ(t.text, c.printed);
    EXPECT_NEAR(t.font.size, c.size, 1e-9);
    EXPECT_NEAR(uOf(t.pos), 0.5 + 3 + c.offset, 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Cases, BodyFitTest,
                         ::testing::Values(
                             // 12 bytes in width 8: 12 > 8.8, printed whole at 7/12 of the size.
                             FitCase{8, u"長谷川左衛門"_s, u"長谷川左衛門"_s, 10.0 * 7 / 12, 0.5},
                             FitCase{8, u"山田太郎"_s, u"山田太郎"_s, 9, 0.5},
                             FitCase{10, u"ABC"_s, u"ABC"_s + QString(8, u' '), 9,
                                     0.5}, // padded to Int(11)
                             // Narrow columns cut, from the left, or from the right for bold
                             // italic. Narrow columns cut, from the left, or from the right for
                             // bold italic, and keep clear of the column's rule.
                             FitCase{4, u"ABCDEF"_s, u"ABCD"_s, 9, kCellInset},
                             FitCase{4, u"AB"_s, u"AB  "_s, 9, kCellInset},
                             FitCase{4, u"XYZ*"_s, u"YZ "_s, 9, kCellInset},
                             FitCase{6, u"山田太郎"_s, u"山田太"_s, 9, kCellInset},
                             FitCase{5, u"山田太郎"_s, u"山田 "_s, 9, kCellInset}));

// Row numbers sit inside their cell, clear of the frame on the left and of the next rule.
TEST_F(GridPrintTest, RowNumbersKeepClearOfTheRules)
{
    // Each width is printed into a fresh surface and job. The row numbers are right-justified to
    // the column width.
    for (const double width : {2.0, 3.0, 4.0}) {
        surface = RecordingSurface();
        job = PrintJob();
        makeJob(12);
        job.PrintColWidth = {width, 10};
        job.setPrintCell(0, 0, u"No"_s);
        for (int r = 1; r <= 12; ++r)
            job.setPrintCell(r, 0, QString::number(r).rightJustified(int(width), u' '));
        print();
        const Line *box = frame(1);
        ASSERT_TRUE(box);
        double ruleX = -1;
        // The last vertical non-frame line is kept; with two columns it is the rule between them.
        for (const Line &l : surface.lines) {
            if (!l.rect && l.from.x() == l.to.x())
                ruleX = l.from.x();
        }
        ASSERT_GT(ruleX, box->from.x());
        for (const QString &number : {u"6"_s, u"12"_s, u"No"_s}) {
            if (number == u"No"_s && width < 3)
                continue; // printed vertically
            const Text *t = text(number);
            ASSERT_TRUE(t) << width << " " << number.toStdString();
            const double left = t->pos.x();
            // The right edge is estimated as 0.6 of the font size per byte.
            const double right = left + ByteLen(t->text) * 0.6 * t->font.size;
            // A visible gap: a full inset where the column has room, at least a point.
            EXPECT_GE(left - box->from.x(), width > 2 ? kCellInset * 6 - 1e-9 : 1.0) << width;
            EXPECT_LE(right, ruleX + 1e-9) << width << " " << number.toStdString();
        }
    }
}

// Each case gives a cell text and the offsets of its printed lines from the row top. One line in a
// two-line row sits half a line down, and an empty middle line still keeps its place.
TEST_F(GridPrintTest, LinesOfMultiLineRowsAreCentred)
{
    struct Case
    {
        int rowLines;
        QString cell;
        std::vector<double> lines; // offsets of the printed lines from the row top
    };
    const std::vector<Case> cases{
        {2, u"A"_s, {0.5}},       {2, u"A\nB"_s, {0, 1}}, {3, u"A"_s, {1}}, {3, u"A\nB"_s, {0, 1}},
        {3, u"A\n\nC"_s, {0, 2}}, {1, u"A\nB"_s, {0}}, // lines beyond RowLines are not printed
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.cell.toStdString() + " in " + std::to_string(c.rowLines));
        surface = RecordingSurface();
        job = PrintJob();
        job.HeadLines = 1;
        job.RowLines = c.rowLines;
        job.LastCol = 0;
        job.LastRow = 1;
        job.PrintColWidth = {10};
        job.setPrintCell(1, 0, c.cell);
        print();
        std::vector<double> got;
        for (const Text &t : surface.texts) {
            if (t.text.trimmed().size() == 1)
                got.push_back(lineOf(t.pos) - (2 + 1) - 10.0 / 120);
        }
        ASSERT_EQ(got.size(), c.lines.size());
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.lines[i], 1e-9);
    }
}

TEST_F(GridPrintTest, FourKanjiHeadingInWidthThreePrintsVertically)
{
    job.HeadLines = 4;
    job.LastCol = 1;
    job.LastRow = 1;
    job.PrintColWidth = {3, 10};
    job.setPrintCell(0, 0, u"教務主任"_s);
    print();
    const QString chars = u"教務主任"_s;
    for (int j = 1; j <= 4; ++j) {
        const Text *t = text(chars.mid(j - 1, 1));
        ASSERT_TRUE(t) << j;
        EXPECT_NEAR(lineOf(t->pos), 1 + j + 10.0 / 240, 1e-9);
        EXPECT_NEAR(uOf(t->pos), 0.5 + kCellInset, 1e-9); // just inside the column
        EXPECT_EQ(t->text, u" "_s + chars.mid(j - 1, 1)); // right-aligned in Int(3.3) columns
    }
}

// "ABCDEFGH" in a width of 5 splits after five characters, one part on each heading line.
TEST_F(GridPrintTest, LongHeadingSplitsIntoTwoLines)
{
    job.HeadLines = 2;
    job.LastCol = 0;
    job.LastRow = 1;
    job.PrintColWidth = {5};
    job.setPrintCell(0, 0, u"ABCDEFGH"_s);
    print();
    const Text *first = text(u"ABCDE"_s);
    const Text *second = text(u"FGH"_s);
    ASSERT_TRUE(first && second);
    EXPECT_NEAR(lineOf(first->pos), 2 + 10.0 / 240, 1e-9);
    EXPECT_NEAR(lineOf(second->pos), 3 + 10.0 / 240, 1e-9);
}

// HeadAsIs prints the heading whole, starting one cell from the margin instead of at the column's
// inset.
TEST_F(GridPrintTest, HeadingsAsIsAreNotFitted)
{
    job.HeadLines = 2;
    job.HeadAsIs = true;
    job.LastCol = 0;
    job.LastRow = 1;
    job.PrintColWidth = {5};
    job.setPrintCell(0, 0, u"ABCDEFGH"_s);
    print();
    const Text *t = text(u"ABCDEFGH"_s);
    ASSERT_TRUE(t);
    EXPECT_NEAR(uOf(t->pos), 1.0, 1e-9);
    // A single line in a two-line heading sits between the lines.
    EXPECT_NEAR(lineOf(t->pos), 2.5 + 10.0 / 240, 1e-9);
}

// setRowLineSkip(3, 2) makes the rule above row 3 start after the first two columns (4 + 6 = 10
// cells). Every rule ends at the table's right edge, 0.5 + 18.
TEST_F(GridPrintTest, RowLineSkipStartsTheRuleLater)
{
    job.LastCol = 2;
    job.LastRow = 3;
    job.PrintColWidth = {4, 6, 8};
    job.setRowLineSkip(3, 2);
    print();
    for (int r = 1; r <= 3; ++r) {
        const Line *rule = ruleAt(1, 2 + 1 + (r - 1));
        ASSERT_TRUE(rule) << r;
        EXPECT_NEAR(uOf(rule->from), r == 3 ? 0.5 + 10 : 0.5, 1e-9) << r;
        EXPECT_NEAR(uOf(rule->to), 0.5 + 18, 1e-9) << r;
    }
}

TEST_F(GridPrintTest, ColumnRulesFollowTheirStyle)
{
    job.HeadLines = 2;
    job.LastCol = 3;
    job.LastRow = 2;
    job.PrintColWidth = {4, 4, 4, 4};
    job.setColRule(1, Rule::Thick);
    job.setColRule(2, Rule::BelowHeading);
    job.setColRule(3, Rule::None);
    print();
    std::vector<Line> verticals;
    for (const Line &l : surface.lines) {
        if (!l.rect && l.from.x() == l.to.x())
            verticals.push_back(l);
    }
    ASSERT_EQ(verticals.size(), 3u);
    EXPECT_DOUBLE_EQ(verticals[0].width, 3 * kThinRulePt);
    EXPECT_NEAR(lineOf(verticals[0].from), 2, 1e-9);
    EXPECT_DOUBLE_EQ(verticals[1].width, kThinRulePt);
    EXPECT_NEAR(lineOf(verticals[1].from), 4, 1e-9); // from the heading's bottom
    EXPECT_EQ(verticals[2].style, LineStyle::Invisible);
    for (const Line &l : verticals)
        EXPECT_NEAR(lineOf(l.to), 2 + 2 + 2, 1e-9);

    // The frame is thick and spans 0.5 to 16.5, the four columns of width 4.
    const Line *box = frame(1);
    ASSERT_TRUE(box);
    EXPECT_DOUBLE_EQ(box->width, 3 * kThinRulePt);
    EXPECT_NEAR(uOf(box->from), 0.5, 1e-9);
    EXPECT_NEAR(uOf(box->to), 16.5, 1e-9);
    EXPECT_NEAR(lineOf(box->from), 2, 1e-9);
}

TEST_F(GridPrintTest, InvisibleRowRule)
{
    makeJob(2);
    job.setRowRule(2, Rule::None);
    print();
    const Line *rule = ruleAt(1, 2 + 1 + 1);
    ASSERT_TRUE(rule);
    EXPECT_EQ(rule->style, LineStyle::Invisible);
}

TEST_F(GridPrintTest, DateEndsAtTheRightEdge)
{
    makeJob(1);
    print();
    const Text *date = text(u"2024/05/01"_s);
    ASSERT_TRUE(date);
    EXPECT_NEAR(uOf(date->pos), 14.5 - 0.8 * 10, 1e-9);
    EXPECT_NEAR(lineOf(date->pos), 1, 1e-9);
    EXPECT_NEAR(date->font.size, 8, 1e-9);

    // With DateInsert off, no date is printed at all.
    surface = RecordingSurface();
    settings.DateInsert = false;
    print();
    EXPECT_FALSE(text(u"2024/05/01"_s));
}

// Ten columns of ten on the 575-point surface: 108.5 character widths against 95.8 at
// 10 points; 8.5 points is the largest half-point size that fits.
TEST_F(GridPrintTest, WideTableIsToldAndShrinksToThePageWidth)
{
    makeJob(3);
    job.LastCol = 9;
    job.PrintColWidth = QList<double>(10, 10);
    GridPrinter printer(surface, settings, job);
    const PageMetrics m = printer.PrintMetrics();
    // 575 points are about 95.8 cells, fewer than the table needs.
    EXPECT_NEAR(m.PageWidth, 575.0 / 6, 1e-9);
    EXPECT_FALSE(fitsPageWidth(m, settings));
    EXPECT_EQ(fittingFontSize(surface, settings, job), 8.5);

    settings.PrintFontSize = 8.5;
    EXPECT_TRUE(fitsPageWidth(GridPrinter(surface, settings, job).PrintMetrics(), settings));

    // Already fitting: the size stays; far too wide even at the smallest size: 0.
    job.LastCol = 1;
    EXPECT_EQ(fittingFontSize(surface, settings, job), 8.5);
    job.LastCol = 29;
    job.PrintColWidth = QList<double>(30, 10);
    EXPECT_EQ(fittingFontSize(surface, settings, job), 0);
}

// The table is wider than the page, yet the date must still lie within the printable width.
TEST_F(GridPrintTest, DateStaysOnThePaperOfAWideTable)
{
    makeJob(3);
    job.LastCol = 9;
    job.PrintColWidth = QList<double>(10, 10);
    print();
    const Text *date = text(u"2024/05/01"_s);
    ASSERT_TRUE(date);
    const double right = date->pos.x() + 10 * 0.6 * date->font.size;
    EXPECT_LE(right, surface.printable.width() + 1e-9);
    EXPECT_GE(date->pos.x(), 0);
}

// The title's first line uses the title font at 11 points, not bold, at the origin. The second
// line uses the print font at 0.9 of that size, one line lower.
TEST_F(GridPrintTest, TitleWithSecondLine)
{
    makeJob(1);
    job.PrintTitle = u"2024年度 時間割\n1年1組"_s;
    print();
    const Text *main = text(u"2024年度 時間割"_s);
    const Text *second = text(u"1年1組"_s);
    ASSERT_TRUE(main && second);
    EXPECT_EQ(main->font, (PageFont{settings.TitleFont, 11, false, false}));
    EXPECT_NEAR(uOf(main->pos), 0, 1e-9);
    EXPECT_NEAR(lineOf(main->pos), 0, 1e-9);
    EXPECT_EQ(second->font.name, settings.PrintFont);
    EXPECT_NEAR(second->font.size, 11 * 0.9, 1e-9);
    EXPECT_NEAR(lineOf(second->pos), 1, 1e-9);
}

// With zero margins the title starts at the surface origin, and a cell starts at its inset from
// the table's half-cell offset.
TEST_F(GridPrintTest, MarginsMoveEverything)
{
    makeJob(1);
    settings.LeftMargin = 0;
    settings.TopMargin = 0;
    print();
    const Text *title = text(u"一覧"_s);
    ASSERT_TRUE(title);
    EXPECT_EQ(title->pos, QPointF(0, 0));
    const Text *cell = text(u"r1"_s);
    ASSERT_TRUE(cell);
    EXPECT_NEAR(cell->pos.x(), (0.5 + kCellInset) * 6, 1e-9);
}

// The surface refuses to draw "r2"; the printer skips it and still prints the later rows and the
// frame on one page.
TEST_F(GridPrintTest, FailingStatementIsSkipped)
{
    makeJob(3);
    surface.failingTexts = {u"r2"_s};
    EXPECT_EQ(print(), 1);
    EXPECT_FALSE(text(u"r2"_s));
    EXPECT_TRUE(text(u"r3"_s));
    EXPECT_TRUE(frame(1));
}

TEST_F(GridPrintTest, EmptyJobPrintsTheHeadingOnly)
{
    job.LastCol = 0;
    job.LastRow = 0;
    job.PrintColWidth = {6};
    job.setPrintCell(0, 0, u"名前"_s);
    EXPECT_EQ(print(), 1);
    const Line *box = frame(1);
    ASSERT_TRUE(box);
    EXPECT_NEAR(lineOf(box->to), 3, 1e-9);
}

// For 45 rows at 40 a page, two pages are expected. Every figure is scaled by 4/3, so 600 points
// of paper become 800.
TEST(PreviewShapeTest, BlockAndPageCount)
{
    PrintSettings settings;
    PrintJob job;
    job.HeadLines = 1;
    job.RowLines = 1;
    job.LastRow = 45;
    PageMetrics m;
    m.CharW = 1;
    m.LineH = 1;
    m.TotalWidth = 20;
    m.RowsPerPage = 40;
    const QSizeF paper(600, 840);
    const QRectF printable(10, 10, 580, 820);
    const PreviewShape shape = previewShape(m, settings, job, paper, printable);
    EXPECT_EQ(shape.pages, 2);
    EXPECT_DOUBLE_EQ(shape.paper.width(), 800);
    // The expected values fit a left margin of 8 cells and a top margin of 3 lines, added to the
    // printable area's offset of 10.
    EXPECT_DOUBLE_EQ(shape.block.left(), (10 + 8 * 6) * 4.0 / 3);
    EXPECT_DOUBLE_EQ(shape.block.top(), (10 + 3 * 12) * 4.0 / 3);
    EXPECT_DOUBLE_EQ(shape.block.width(), 20 * 6 * 4.0 / 3);
    // Two title lines, one heading line and 40 rows.
    EXPECT_DOUBLE_EQ(shape.block.height(), (1 + 2 + 40) * 12 * 4.0 / 3);
    EXPECT_TRUE(shape.fits());

    // A top margin of 30 lines pushes the block off the paper.
    settings.TopMargin = 30;
    EXPECT_FALSE(previewShape(m, settings, job, paper, printable).fits());

    // 8 + 0.5 + 20 character widths against the page's width.
    m.PageWidth = 28.5;
    EXPECT_TRUE(previewShape(m, settings, job, paper, printable).widthFits);
    m.PageWidth = 28.4;
    EXPECT_FALSE(previewShape(m, settings, job, paper, printable).widthFits);
}

} // namespace

// The date never prints over the title block, however long the title: where the title reaches
// it, the date moves to the paper's edge or above the title.
TEST_F(GridPrintTest, DateKeepsClearOfTheTitle)
{
    // Each case gives a title, a row count and whether the date keeps its usual place. The 60-row
    // case runs to a second page, so the title line there carries a page number.
    struct Case
    {
        const char *what;
        QString title;
        int rows;
        bool usualPlace;
    };
    const Case cases[] = {
        {"short title", u"一覧"_s, 1, true},
        {"class week: one long line", u"1年 1組 時間割 (担任：佐々木 健一)"_s, 1, false},
        {"lesson card: long second line",
         u"佐々木 健一先生の授業担当\n[合計] 18 単位  [メモ] 水曜午後は出張が多い"_s, 1, false},
        {"page number after the title", u"2024年度 職員一覧表"_s, 60, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        surface = RecordingSurface();
        job = PrintJob();
        makeJob(c.rows);
        job.PrintTitle = c.title;
        print();
        const std::vector<Text> dates = textsContaining(u"2024/05/01"_s);
        ASSERT_FALSE(dates.empty());
        for (const Text &date : dates) {
            // The date's box is estimated as ten characters at 0.6 of the font size each and 1.2
            // of the size in height.
            const QRectF dateBox(date.pos, QSizeF(10 * 0.6 * date.font.size, 1.2 * date.font.size));
            EXPECT_GE(dateBox.left(), 0);
            EXPECT_LE(dateBox.right(), surface.printable.width() + 1e-9);
            EXPECT_GE(dateBox.top(), 0);
            if (c.usualPlace) {
                EXPECT_NEAR(uOf(date.pos), 14.5 - 0.8 * 10, 1e-9);
                EXPECT_NEAR(lineOf(date.pos), 1, 1e-9);
            }
            for (const Text &t : surface.texts) {
                if (t.page != date.page || &t == &date || lineOf(t.pos) >= 2 ||
                    t.text.contains(u"2024/05/01"_s))
                    continue;
                const QRectF box(t.pos,
                                 QSizeF(ByteLen(t.text) * 0.6 * t.font.size, 1.2 * t.font.size));
                EXPECT_FALSE(box.intersects(dateBox)) << t.text.toStdString();
            }
        }
    }
}

// A lesson card's total and memo print under the table, half a line below its frame.
TEST_F(GridPrintTest, FootLinesPrintUnderTheTable)
{
    makeJob(18, 2, 2);
    job.PrintTitle = u"佐々木 健一先生の授業担当"_s;
    job.FootLines = {u"[合計] 18"_s, QString(), u"[メモ] 出張"_s};
    EXPECT_EQ(print(), 1);
    const Text *total = text(u"[合計] 18"_s);
    const Text *memo = text(u"[メモ] 出張"_s);
    ASSERT_TRUE(total && memo);
    const double frameBottom = 2 + 2 + 18 * 2;
    EXPECT_NEAR(lineOf(total->pos), frameBottom + 0.5, 1e-9);
    EXPECT_NEAR(lineOf(memo->pos), frameBottom + 2.5, 1e-9);
    EXPECT_NEAR(uOf(total->pos), 0, 1e-9);
    EXPECT_EQ(total->font.size, settings.PrintFontSize);
    ASSERT_TRUE(frame(1));
    EXPECT_NEAR(lineOf(frame(1)->to), frameBottom, 1e-9);

    // No room left under a full page: they go on a page of their own.
    surface = RecordingSurface();
    job = PrintJob();
    // Thirty-nine one-line rows under a two-line heading fill the page, so the foot line moves to
    // page 2.
    makeJob(39, 2, 1);
    job.FootLines = {u"[合計] 18"_s};
    EXPECT_EQ(print(), 2);
    ASSERT_TRUE(text(u"[合計] 18"_s));
    EXPECT_EQ(text(u"[合計] 18"_s)->page, 2);
}
