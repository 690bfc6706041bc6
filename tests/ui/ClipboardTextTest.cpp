/*
 * Tests the clipboard text helpers on a TextTable. SelCopyText turns a selected block into
 * tab-separated rows ending in line feeds. ClipPasteBuffer reads such text back into a PasteBuffer
 * anchored at a start cell and bounded by the grid's size. SheetCopyText copies a whole table
 * under a title line. The cases fix how the code handles reversed corners, hidden rows, line feeds
 * inside cells, blank and trimmed cells, empty lines, and text running past the grid's edges, and
 * they check that a copied block pastes back unchanged.
 */
#include "ui/ClipboardText.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using namespace soranowa;

namespace {

// A 4 x 4 table: headings in row 0 and column 0, body cells "r,c".
TextTable sampleTable()
{
    // Each string is split at tabs and row 0 starts with an empty corner cell, so (1,1) is "a",
    // (2,2) is "d" and (3,3) is "z".
    return TextTable::fromRows({u"\tA\tB\tC"_s, u"1\ta\tb\tx"_s, u"2\tc\td\ty"_s, u"3\te\tf\tz"_s});
}

} // namespace

TEST(SelCopyText, BlockOfTwoByTwo)
{
    const TextTable table = sampleTable();
    // The block is {row, col, row, col} of two corners; cells are joined by tabs and every row,
    // the last one too, ends with a line feed.
    EXPECT_EQ(SelCopyText(table, {1, 1, 2, 2}), u"a\tb\nc\td\n"_s);
    EXPECT_EQ(SelCopyText(table, {1, 1, 1, 1}), u"a\n"_s);
}

TEST(SelCopyText, EndAboveOrLeftOfStartGivesTheSameBlock)
{
    const TextTable table = sampleTable();
    const QString expected = u"a\tb\nc\td\n"_s;
    // Swapping both corners, or only the rows or only the columns, gives the same rows 1–2 and
    // columns 1–2.
    EXPECT_EQ(SelCopyText(table, {2, 2, 1, 1}), expected);
    EXPECT_EQ(SelCopyText(table, {1, 2, 2, 1}), expected);
    EXPECT_EQ(SelCopyText(table, {2, 1, 1, 2}), expected);
}

TEST(SelCopyText, LeavesOutHiddenRowsAndCutsCellsAtTheirFirstLineFeed)
{
    TextTable table = sampleTable();
    table.setRowShown(2, false);
    table.setTextMatrix(1, 1, u"数学\n山田"_s);
    // Hidden row 2 is skipped, so rows 1 and 3 remain, and "数学\n山田" keeps only its text before the
    // line feed.
    EXPECT_EQ(SelCopyText(table, {1, 1, 3, 2}), u"数学\tb\ne\tf\n"_s);
}

TEST(SelCopyText, BlockIsCutToTheGrid)
{
    const TextTable table = sampleTable();
    // The corner (9,9) is cut to (3,3), giving row 3 columns 2–3. Rows -3..0 are cut to row 0, so
    // a heading cell such as "C" can be copied too.
    EXPECT_EQ(SelCopyText(table, {3, 2, 9, 9}), u"f\tz\n"_s);
    EXPECT_EQ(SelCopyText(table, {-3, 3, 0, 3}), u"C\n"_s);
}

TEST(ClipPasteBuffer, CopiedBlockPastesBackIntoTheSameCells)
{
    const TextTable table = sampleTable();
    const QString copied = SelCopyText(table, {1, 1, 2, 2});
    // The copied text is pasted at (1,1) in a 4 x 4 grid; lastRow and lastCol give the last cell
    // the paste reaches.
    const PasteBuffer buffer = ClipPasteBuffer(copied, 1, 1, table.rows(), table.cols());
    EXPECT_EQ(buffer.lastRow(), 2);
    EXPECT_EQ(buffer.lastCol(), 2);
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 2; ++c)
            EXPECT_EQ(buffer.text(r, c), table.textMatrix(r, c)) << r << "," << c;
    // has() is false for cells outside the pasted block, on both the heading side and below it.
    EXPECT_FALSE(buffer.has(0, 0));
    EXPECT_FALSE(buffer.has(3, 1));
}

// One paste rule. The start cell anchors the text's first cell, and cells lists every stored cell
// in row-major order.
struct PasteCase
{
    const char *name;
    QString text;
    int startRow;
    int startCol;
    // Expected cells as "row,col=text" and the last row and column.
    QStringList cells;
    int lastRow;
    int lastCol;
};

class ClipPasteCases : public ::testing::TestWithParam<PasteCase>
{
};

TEST_P(ClipPasteCases, ReadsCells)
{
    const PasteCase &tc = GetParam();
    // A grid of 5 rows and 4 columns.
    const PasteBuffer buffer = ClipPasteBuffer(tc.text, tc.startRow, tc.startCol, 5, 4);
    QStringList got;
    // Every cell is scanned row by row, so the order of got matches the order of the expected
    // list.
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 4; ++c)
            if (buffer.has(r, c))
                got << u"%1,%2=%3"_s.arg(r).arg(c).arg(buffer.text(r, c));
    EXPECT_EQ(got, tc.cells) << tc.name;
    EXPECT_EQ(buffer.lastRow(), tc.lastRow) << tc.name;
    EXPECT_EQ(buffer.lastCol(), tc.lastCol) << tc.name;
}

// Worked cases: "a\tb\tc\td" from column 2 stores a and b in columns 2–3 and drops c and d.
// "a\nb\nc" from row 3 stores rows 3–4, and row 5 ends the reading. An empty line still uses up a
// row, so b lands on row 3. When nothing is stored, lastRow and lastCol are -1.
INSTANTIATE_TEST_SUITE_P(
    Rules, ClipPasteCases,
    ::testing::Values(
        PasteCase{"windows line ends",
                  u"a\tb\r\nc\td\r\n"_s,
                  1,
                  1,
                  {u"1,1=a"_s, u"1,2=b"_s, u"2,1=c"_s, u"2,2=d"_s},
                  2,
                  2},
        PasteCase{"blank inner cell becomes -1",
                  u"a\t  \tb\n"_s,
                  1,
                  1,
                  {u"1,1=a"_s, u"1,2=-1"_s, u"1,3=b"_s},
                  1,
                  3},
        PasteCase{
            "inner cells keep their blanks", u" a \tb\n"_s, 1, 1, {u"1,1= a "_s, u"1,2=b"_s}, 1, 2},
        PasteCase{"last cell is trimmed", u"a\t  b  \r\n"_s, 1, 1, {u"1,1=a"_s, u"1,2=b"_s}, 1, 2},
        PasteCase{"empty last cell is not stored",
                  u"a\t\r\nb\t \n"_s,
                  1,
                  1,
                  {u"1,1=a"_s, u"2,1=b"_s},
                  2,
                  1},
        PasteCase{"empty line stores nothing", u"a\n\nb\n"_s, 1, 1, {u"1,1=a"_s, u"3,1=b"_s}, 3, 1},
        PasteCase{"columns beyond the last are dropped",
                  u"a\tb\tc\td\n"_s,
                  1,
                  2,
                  {u"1,2=a"_s, u"1,3=b"_s},
                  1,
                  3},
        PasteCase{"rows beyond the last end the reading",
                  u"a\nb\nc\n"_s,
                  3,
                  0,
                  {u"3,0=a"_s, u"4,0=b"_s},
                  4,
                  0},
        PasteCase{"last line without LF is read",
                  u"a\tb\nc"_s,
                  1,
                  1,
                  {u"1,1=a"_s, u"1,2=b"_s, u"2,1=c"_s},
                  2,
                  2},
        PasteCase{"single word without LF", u"時間割"_s, 2, 3, {u"2,3=時間割"_s}, 2, 3},
        PasteCase{"full-width blank is text", u"　\tx\n"_s, 1, 1, {u"1,1=　"_s, u"1,2=x"_s}, 1, 2},
        PasteCase{"last column is the widest row's",
                  u"a\nb\tc\td\n"_s,
                  1,
                  1,
                  {u"1,1=a"_s, u"2,1=b"_s, u"2,2=c"_s, u"2,3=d"_s},
                  2,
                  3},
        PasteCase{"empty clipboard", QString(), 1, 1, {}, -1, -1},
        PasteCase{"start beyond the grid", u"a\n"_s, 5, 0, {}, -1, -1}),
    [](const ::testing::TestParamInfo<PasteCase> &info) {
        // Test parameter names may hold only letters, digits and underscores, so "full-width blank
        // is text" becomes "full_width_blank_is_text".
        std::string name = info.param.name;
        for (char &ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return name;
    });

TEST(ClipPasteBuffer, BlankMarkIsToldApartFromATypedMinusOne)
{
    // The blank first cell gets the blank mark, while the "-1" typed in the next cell has the same
    // text but is not flagged as blank.
    const PasteBuffer buffer = ClipPasteBuffer(u" \t-1\tx\n"_s, 0, 0, 5, 5);
    EXPECT_EQ(buffer.text(0, 0), BlankCellMark.toString());
    EXPECT_TRUE(buffer.isBlank(0, 0));
    EXPECT_EQ(buffer.text(0, 1), u"-1"_s);
    EXPECT_FALSE(buffer.isBlank(0, 1));
    // An untouched cell is neither blank nor holding text.
    EXPECT_FALSE(buffer.isBlank(3, 3));
    EXPECT_TRUE(buffer.text(3, 3).isEmpty());
}

TEST(SheetCopyText, TitleThenEveryRowOfTheWideColumnsCleaned)
{
    TextTable table = sampleTable();
    // Widths of 100 and 0 twips both count as too narrow, so only columns 0 and 1 are copied.
    table.setColWidthTwips(2, 100); // too narrow to count
    table.setColWidthTwips(3, 0);
    table.setRowShown(2, false); // hidden rows are copied all the same
    table.setTextMatrix(1, 1, u" 数学\n山田 "_s);
    // The cell " 数学\n山田 " is trimmed and its line feed becomes a space; row 2 still appears
    // although it is hidden.
    EXPECT_EQ(SheetCopyText(table, u"2024年度 時間割"_s),
              u"2024年度 時間割\n\tA\n1\t数学 山田\n2\tc\n3\te\n"_s);
}
